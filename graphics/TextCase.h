// TextCase: ASCII case folding for names matched without regard to case (font descriptor
// commands, graphics adapter names). Bytes outside ASCII pass through unchanged.
#pragma once

#include <algorithm>
#include <cctype>
#include <string>

namespace Quilo {

inline std::string ToLower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

} // namespace Quilo
