/*
 * Converts text between UTF-8 and UTF-16 with the Windows code-page calls, each in two passes: the
 * first asks how many units the result needs, the second fills a buffer of exactly that length.
 */
#include "platform/win/WideText_internal.h"

#include <windows.h>

namespace Quilo::detail {

std::wstring Widen(const std::string& utf8) {
    // Empty input returns at once, since a zero-length conversion call reports failure.
    if (utf8.empty()) return {};
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring wide(size_t(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), wide.data(), length);
    return wide;
}

std::string Narrow(const std::wstring& utf16) {
    if (utf16.empty()) return {};
    const int length = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), int(utf16.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string narrow(size_t(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, utf16.data(), int(utf16.size()), narrow.data(), length, nullptr,
                        nullptr);
    return narrow;
}

std::wstring WidePath(const std::string& utf8Path) {
    std::wstring wide = Widen(utf8Path);
    for (wchar_t& c : wide)
        if (c == L'/') c = L'\\';
    return wide;
}

} // namespace Quilo::detail
