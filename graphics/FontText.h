// FontText: the one text encoding every font reads. Strings handed to a font (drawn,
// measured, or written as characters in a font descriptor) are UTF-8. A bitmap font
// holds 256 characters, indexed by Latin-1 code: code points up to U+00FF are those
// characters, any other code point shows as '?'. A system font draws every code point
// its face has. A byte that does not begin a well-formed UTF-8 sequence (a stray
// continuation byte, a truncated, overlong or surrogate sequence) stands for itself as a
// Latin-1 character, so older 8-bit strings still draw as they always did.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Quilo {

// The code point that starts at text[at]; at moves past it. at must be < text.size().
uint32_t NextCodePoint(std::string_view text, size_t& at);

// The bitmap font character that stands for a code point.
constexpr uint8_t FontCharFor(uint32_t codePoint) {
    return codePoint <= 0xFF ? uint8_t(codePoint) : uint8_t('?');
}

// The bitmap font characters of a string, one byte each.
std::string ToFontChars(std::string_view text);

// The UTF-8 form of a code point (U+0000 to U+10FFFF, surrogates excluded).
std::string EncodeUtf8(uint32_t codePoint);

} // namespace Quilo
