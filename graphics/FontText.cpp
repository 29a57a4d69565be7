/*
 * Decodes UTF-8 one code point at a time, falling back to the single lead byte as a Latin-1
 * character whenever a sequence is malformed, and encodes code points back to UTF-8. ToFontChars
 * chains NextCodePoint with FontCharFor to turn a string into one bitmap-font byte per character.
 */
#include "graphics/FontText.h"

namespace Quilo {

namespace {

// Continuation bytes have the bit pattern 10xxxxxx, so masking the top two bits must leave 0x80.
constexpr bool IsContinuation(uint8_t byte) {
    return (byte & 0xC0) == 0x80;
}

} // namespace

uint32_t NextCodePoint(std::string_view text, size_t& at) {
    const auto lead = uint8_t(text[at]);
    int extra = 0;
    uint32_t code = 0;
    uint32_t smallest = 0;
    // Leads 0xC0 and 0xC1 could only start overlong forms, and leads above 0xF4 only values past
    // U+10FFFF, so they, ASCII and stray continuation bytes all leave extra at 0.
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1;
        code = lead & 0x1Fu;
        smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2;
        code = lead & 0x0Fu;
        smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3;
        code = lead & 0x07u;
        smallest = 0x10000;
    }
    // The lead needs extra bytes after it: for "\xE2\x82" at 0, 2 - 0 <= 2, so the lone 0xE2 is
    // returned.
    if (extra == 0 || text.size() - at <= size_t(extra)) {
        ++at;
        return lead;
    }
    for (int i = 1; i <= extra; ++i) {
        const auto byte = uint8_t(text[at + size_t(i)]);
        if (!IsContinuation(byte)) {
            ++at;
            return lead;
        }
        // Each continuation adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
        code = code << 6 | (byte & 0x3Fu);
    }
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    // E0 80 80 decodes to 0, below 0x800, so it is overlong and only its lead byte is taken.
    if (code < smallest || code > 0x10FFFF || surrogate) {
        ++at;
        return lead;
    }
    at += size_t(extra) + 1;
    return code;
}

std::string ToFontChars(std::string_view text) {
    std::string chars;
    chars.reserve(text.size());
    // Every call advances at by at least one byte, so the result never outgrows the reserved
    // length.
    for (size_t at = 0; at < text.size();)
        chars += char(FontCharFor(NextCodePoint(text, at)));
    return chars;
}

std::string EncodeUtf8(uint32_t codePoint) {
    std::string bytes;
    if (codePoint < 0x80) {
        bytes += char(codePoint);
    } else if (codePoint < 0x800) {
        bytes += char(0xC0 | codePoint >> 6);
        bytes += char(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        bytes += char(0xE0 | codePoint >> 12);
        bytes += char(0x80 | (codePoint >> 6 & 0x3F));
        bytes += char(0x80 | (codePoint & 0x3F));
    } else {
        bytes += char(0xF0 | codePoint >> 18);
        bytes += char(0x80 | (codePoint >> 12 & 0x3F));
        bytes += char(0x80 | (codePoint >> 6 & 0x3F));
        bytes += char(0x80 | (codePoint & 0x3F));
    }
    return bytes;
}

} // namespace Quilo
