#include "platform/FontFiles.h"

#include "platform/win/WideText_internal.h"

#include <windows.h>

namespace Quilo {
namespace {

// The file registered for the value "<face>[ Bold][ Italic] (TrueType)" under the Fonts key
// (per user first, then per machine), as a full path: a bare file name is in the system's
// Fonts folder.
std::wstring RegisteredFile(const std::wstring& valueName) {
    static constexpr wchar_t kFontsKey[] =
        L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        wchar_t file[MAX_PATH];
        DWORD size = sizeof file;
        if (RegGetValueW(root, kFontsKey, valueName.c_str(), RRF_RT_REG_SZ, nullptr, file, &size) !=
            ERROR_SUCCESS)
            continue;
        const std::wstring found(file);
        if (found.find(L'\\') != std::wstring::npos) return found;
        wchar_t windows[MAX_PATH];
        const UINT length = GetWindowsDirectoryW(windows, MAX_PATH);
        if (length == 0 || length >= MAX_PATH) return {};
        return std::wstring(windows) + L"\\Fonts\\" + found;
    }
    return {};
}

std::wstring StyledName(const std::wstring& face, bool bold, bool italics) {
    return face + (bold ? L" Bold" : L"") + (italics ? L" Italic" : L"") + L" (TrueType)";
}

} // namespace

std::string FindFontFile(const std::string& faceName, bool bold, bool italics) {
    const std::wstring face = detail::Widen(faceName);
    for (const std::wstring& candidate :
         {StyledName(face, bold, italics), StyledName(face, false, false),
          StyledName(L"Arial", bold, italics), StyledName(L"Arial", false, false)}) {
        const std::wstring file = RegisteredFile(candidate);
        if (!file.empty() && GetFileAttributesW(file.c_str()) != INVALID_FILE_ATTRIBUTES)
            return detail::Narrow(file);
    }
    return {};
}

} // namespace Quilo
