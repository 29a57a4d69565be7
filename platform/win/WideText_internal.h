// UTF-8 <-> UTF-16 for the Windows side of the platform layer: every path and text crosses
// the Windows API as UTF-16 (the "W" calls), so names outside the ANSI code page work.
// Bytes that are not valid UTF-8 become U+FFFD rather than failing the call.
#pragma once

#include <string>

namespace Quilo::detail {

std::wstring Widen(const std::string& utf8);
std::string Narrow(const std::wstring& utf16);

// A path in the form the W calls take: forward slashes turned into backslashes.
std::wstring WidePath(const std::string& utf8Path);

} // namespace Quilo::detail
