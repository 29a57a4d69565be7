#include "../UrlHandler.h"

#include <filesystem>
#include <windows.h>

namespace Quilo::testing {
namespace {

constexpr const wchar_t* kScheme = L"zubbostest";
constexpr const wchar_t* kUserClasses = L"Software\\Classes\\zubbostest";

// Writes `<root>\<path>` as a URL scheme whose "open" runs `command`.
bool RegisterScheme(HKEY root, const wchar_t* path, const std::wstring& command) {
    HKEY scheme = nullptr;
    if (RegCreateKeyExW(root, path, 0, nullptr, 0, KEY_WRITE, nullptr, &scheme, nullptr) != 0)
        return false;
    HKEY open = nullptr;
    const wchar_t empty[] = L"";
    bool written = RegSetValueExW(scheme, L"URL Protocol", 0, REG_SZ,
                                  reinterpret_cast<const BYTE*>(empty), sizeof(empty)) == 0 &&
                   RegCreateKeyExW(scheme, L"shell\\open\\command", 0, nullptr, 0, KEY_WRITE,
                                   nullptr, &open, nullptr) == 0;
    if (open) {
        written = written && RegSetValueExW(open, nullptr, 0, REG_SZ,
                                            reinterpret_cast<const BYTE*>(command.c_str()),
                                            DWORD((command.size() + 1) * sizeof(wchar_t))) == 0;
        RegCloseKey(open);
    }
    RegCloseKey(scheme);
    return written;
}

// The sink is built beside the test program. The build names it by its path on the build
// machine, which under wine lacks the drive.
std::filesystem::path SinkProgram() {
    std::wstring self(MAX_PATH, L'\0');
    self.resize(GetModuleFileNameW(nullptr, self.data(), DWORD(self.size())));
    return std::filesystem::path(self).parent_path() /
           std::filesystem::path(ZUBBOS_URL_SINK).filename();
}

bool SchemeIsSeen() {
    HKEY seen = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, kScheme, 0, KEY_READ, &seen) != 0) return false;
    RegCloseKey(seen);
    return true;
}

} // namespace

// Registered the way a browser does, with the address quoted as one argument ("%1"). The
// user's classes are where a handler of one's own belongs; wine's classes root does not
// show them, so there the handler goes into the classes root itself as well.
// The opener is UrlOpener's default, the shell's "open".
UrlHandler::UrlHandler(Kind kind) : opener_("xdg-open") {
    const std::filesystem::path sink = SinkProgram();
    const std::u8string sinkName = sink.u8string();
    sink_.assign(sinkName.begin(), sinkName.end());
    const std::filesystem::path program =
        kind == kNotes ? sink : sink.parent_path() / "missing-handler.exe";
    const std::wstring command = L"\"" + program.wstring() + L"\" \"%1\"";
    if (RegisterScheme(HKEY_CURRENT_USER, kUserClasses, command) && !SchemeIsSeen())
        inClassesRoot_ = RegisterScheme(HKEY_CLASSES_ROOT, kScheme, command);
}

UrlHandler::~UrlHandler() {
    RegDeleteTreeW(HKEY_CURRENT_USER, kUserClasses);
    if (inClassesRoot_) RegDeleteTreeW(HKEY_CLASSES_ROOT, kScheme);
}

} // namespace Quilo::testing
