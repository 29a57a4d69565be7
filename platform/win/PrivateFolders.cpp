#include "platform/PrivateFolders.h"

#include "platform/win/KnownFolder_internal.h"
#include "platform/win/WideText_internal.h"
#include "platform/win/WinFiles_internal.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sddl.h>
#include <windows.h>

namespace Quilo {
namespace {

struct LocalFreeDeleter {
    void operator()(void* memory) const { LocalFree(memory); }
};

// "Only this user, and the system": a protected DACL (nothing inherited from the parent)
// granting full access to the process's user, the Windows form of mode 0700.
std::unique_ptr<void, LocalFreeDeleter> UserOnlyDescriptor() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return nullptr;
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    auto user = std::make_unique<unsigned char[]>(size);
    const bool known = GetTokenInformation(token, TokenUser, user.get(), size, &size);
    CloseHandle(token);
    if (!known) return nullptr;
    wchar_t* sid = nullptr;
    if (!ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(user.get())->User.Sid, &sid))
        return nullptr;
    const std::wstring sddl = L"D:P(A;OICI;FA;;;" + std::wstring(sid) + L")(A;OICI;FA;;;SY)";
    LocalFree(sid);
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1,
                                                              &descriptor, nullptr))
        return nullptr;
    return std::unique_ptr<void, LocalFreeDeleter>(descriptor);
}

bool IsFolder(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace

// The profile folder (C:\Users\<name>): what stands for a home on Windows.
std::string UserHomeFolder() {
    return detail::KnownFolder(FOLDERID_Profile);
}

// The same rule as elsewhere, for programs that honour XDG variables on Windows too: an
// absolute value is taken, anything else falls back to a folder under the profile.
std::string XdgBaseFolder(const char* variable, const char* fallbackUnderHome) {
    // A drive and a separator, or a share: what the system's own path rules call absolute.
    if (const wchar_t* value = _wgetenv(detail::Widen(variable).c_str());
        value && std::filesystem::path(value).is_absolute()) {
        return detail::Narrow(value);
    }
    const std::string home = UserHomeFolder();
    if (home.empty()) return "";
    std::string under = fallbackUnderHome;
    for (char& ch : under)
        if (ch == '/') ch = '\\';
    return home + under;
}

bool MakePrivateFolders(const std::string& folder) {
    const std::wstring path = detail::WidePath(folder);
    const auto descriptor = UserOnlyDescriptor();
    SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor.get(), FALSE};
    // A drive ("C:") or a share ("\\server\share") at the start is no folder to make.
    size_t from = 1;
    if (path.size() > 2 && path[1] == L':') from = 3;
    if (path.rfind(L"\\\\", 0) == 0) from = path.find(L'\\', path.find(L'\\', 2) + 1);
    for (size_t slash = path.find(L'\\', from); slash != std::wstring::npos;
         slash = path.find(L'\\', slash + 1)) {
        const std::wstring part = path.substr(0, slash);
        if (!CreateDirectoryW(part.c_str(), &attributes) &&
            GetLastError() != ERROR_ALREADY_EXISTS) {
            errno = detail::ErrnoFor(GetLastError());
            return false;
        }
    }
    if (CreateDirectoryW(path.c_str(), &attributes)) return true;
    if (GetLastError() != ERROR_ALREADY_EXISTS) {
        errno = detail::ErrnoFor(GetLastError());
        return false;
    }
    if (IsFolder(path)) return true;
    errno = ENOTDIR;
    return false;
}

} // namespace Quilo
