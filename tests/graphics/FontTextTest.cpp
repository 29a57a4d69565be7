/*
 * Checks ToFontChars, which turns UTF-8 text into the one-byte characters a bitmap font draws, and
 * checks that EncodeUtf8 and NextCodePoint agree. The table shows the rules: well-formed sequences
 * up to U+FF become one byte, higher code points become one '?' each, and overlong, surrogate,
 * out-of-range or cut-off sequences keep their bytes unchanged.
 */
#include "graphics/FontText.h"

#include <gtest/gtest.h>

#include <string>

namespace Quilo {
namespace {

// What a bitmap font is asked to draw for each input string.
TEST(FontText, Utf8BecomesLatin1AndStrayBytesStandForThemselves) {
    const struct {
        const char* name;
        std::string text;
        std::string fontChars;
    } cases[] = {
        {"ascii", "Level 01. Zevader", "Level 01. Zevader"},
        {"two-byte umlauts", "\xC3\xA4\xC3\xB6\xC3\xBC", "\xE4\xF6\xFC"},
        {"no-break space and y-umlaut", "\xC2\xA0\xC3\xBF", "\xA0\xFF"},
        {"Latin-1 bytes as before",
         "Gr\xFC\xDF"
         "e",
         "Gr\xFC\xDF"
         "e"},
        {"beyond Latin-1", "\xE2\x82\xAC 5", "? 5"},
        {"four-byte sequence",
         "a\xF0\x9F\x98\x80"
         "b",
         "a?b"},
        {"truncated at the end", "ab\xC3", "ab\xC3"},
        {"lead without continuation",
         "\xC3"
         "A",
         "\xC3"
         "A"},
        {"stray continuation",
         "\x80"
         "x",
         "\x80"
         "x"},
        {"overlong slash", "\xC0\xAF", "\xC0\xAF"},
        {"overlong three bytes", "\xE0\x80\xAF", "\xE0\x80\xAF"},
        {"surrogate", "\xED\xA0\x80", "\xED\xA0\x80"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", "\xF4\x90\x80\x80"},
        {"empty", "", ""},
    };
    // The case name goes with each failure, so one failing row is reported without hiding the
    // others.
    for (const auto& c : cases)
        EXPECT_EQ(ToFontChars(c.text), c.fontChars) << c.name;
}

TEST(FontText, EncodingAndDecodingAgree) {
    // The values sit on both sides of each length boundary (0x7F/0x80, 0x7FF/0x800,
    // 0xFFFF/0x10000), on both sides of the surrogate range, and at the top code point 0x10FFFF.
    for (uint32_t code : {0x00u, 0x41u, 0x7Fu, 0x80u, 0xE4u, 0xFFu, 0x7FFu, 0x800u, 0x20ACu,
                          0xD7FFu, 0xE000u, 0xFFFFu, 0x10000u, 0x1F600u, 0x10FFFFu}) {
        const std::string bytes = EncodeUtf8(code);
        size_t at = 0;
        EXPECT_EQ(NextCodePoint(bytes, at), code) << std::hex << code;
        // at must reach the end, so decoding reads exactly the bytes that encoding wrote, no fewer
        // and no more.
        EXPECT_EQ(at, bytes.size()) << std::hex << code;
    }
}

} // namespace
} // namespace Quilo
