/*
 * Tests SysFont against real font files: each requested name must load a face whose file exists,
 * its metrics must match a FreeTypeFace opened at the pixel size the point size gives, text is
 * measured per UTF-8 code point while raw Latin-1 bytes still measure, and drawing must leave red,
 * partly soft ink on the baseline without changing the Graphics colour. The last test renders the
 * same string plain, underlined, and with shadow plus simulated bold, and compares counts of red
 * and dark pixels between them.
 */
#include "graphics/SysFont.h"

#include "graphics/FreeTypeFace.h"
#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace Quilo {
namespace {

TEST(SysFontFaces, RequestedNamesGiveRealFaces) {
    // Each name must load, and the size checks are only loose bounds (ascent above 8 pixels at 12
    // points, height above ascent, "Hello" wider than 20), so any usable face for the name passes.
    for (const char* name : {"Arial Unicode MS", "Tahoma", "Courier New", "DejaVu Sans"}) {
        SysFont font(name, 12);
        ASSERT_TRUE(font.IsLoaded()) << name;
        EXPECT_TRUE(std::filesystem::exists(font.GetFacePath())) << name;
        EXPECT_GT(font.GetAscent(), 8) << name;
        EXPECT_GT(font.GetHeight(), font.GetAscent()) << name;
        EXPECT_GT(font.StringWidth("Hello"), 20) << name;
        // The kerned advance from 'H' to 'e' must equal the plain width of 'H', so no kerning is
        // applied to this pair in any of these faces.
        EXPECT_EQ(font.CharAdvanceKerned('H', 'e'), font.CharWidth('H')) << name;
    }
    SysFont mono("Courier New", 12);
    // Equal widths for four narrow and four wide letters show that the face found for "Courier
    // New" is fixed-pitch.
    EXPECT_EQ(mono.StringWidth("iiii"), mono.StringWidth("MMMM"));
}

TEST(SysFontFaces, MetricsComeFromTheFaceAt96PixelsPerInch) {
    SysFont font("DejaVu Sans", 12);
    // 12 points at 96 pixels per inch is a 16-pixel em.
    const auto face = FreeTypeFace::Open(font.GetFacePath(), 16);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(font.GetAscent(), face->Ascent());
    // Height is exactly ascent plus descent, so Descent is taken as a positive distance below the
    // baseline and no line gap is added.
    EXPECT_EQ(font.GetHeight(), face->Ascent() + face->Descent());
    EXPECT_EQ(font.StringWidth("Wave"),
              face->Advance('W') + face->Advance('a') + face->Advance('v') + face->Advance('e'));
    EXPECT_EQ(font.StringWidth(""), 0);

    // The third argument asks for bold, and bold glyphs must advance further than the regular ones
    // of the same face.
    SysFont bold("DejaVu Sans", 12, true);
    EXPECT_GT(bold.StringWidth("Wave"), font.StringWidth("Wave"));
    // Duplicate returns an owning Font pointer, and its matching width and ascent show that the
    // copy keeps the bold flag.
    const std::unique_ptr<Font> copy = bold.Duplicate();
    EXPECT_EQ(copy->StringWidth("Wave"), bold.StringWidth("Wave"));
    EXPECT_EQ(copy->GetAscent(), bold.GetAscent());
    // A literal 0 as the bold argument converts to false and must still give a loaded face.
    EXPECT_EQ(SysFont("DejaVu Sans", 12, 0).GetHeight() > 0, true);
}

TEST(SysFontFaces, Utf8TextMeasuresAsItsCodePoints) {
    SysFont font("DejaVu Sans", 12);
    const auto face = FreeTypeFace::Open(font.GetFacePath(), 16);
    ASSERT_NE(face, nullptr);
    // Each case pairs bytes with the code points whose advances they must sum to: two valid UTF-8
    // strings, and raw Latin-1 bytes, which are not valid UTF-8 and measure as one code point per
    // byte.
    const struct {
        const char* text;
        std::vector<uint32_t> codePoints;
    } cases[] = {
        {"\xC3\xA4\xC3\xB6\xC3\xBC", {0xE4, 0xF6, 0xFC}},
        {"5 \xE2\x82\xAC", {'5', ' ', 0x20AC}},
        {"Gr\xFC\xDF"
         "e",
         {'G', 'r', 0xFC, 0xDF, 'e'}}, // Latin-1 bytes, as before
    };
    for (const auto& c : cases) {
        int expected = 0;
        for (uint32_t code : c.codePoints)
            expected += face->Advance(code);
        // For "5 \xE2\x82\xAC" the expected width is Advance('5') + Advance(' ') +
        // Advance(0x20AC): three glyphs from five bytes.
        EXPECT_EQ(font.StringWidth(c.text), expected) << c.text;
    }
    // Two bytes of one letter draw one glyph, not two Latin-1 letters.
    EXPECT_LT(font.StringWidth("\xC3\xA4"), font.StringWidth("\xC3") + font.StringWidth("\xA4"));
}

TEST(SysFontDraw, ColouredTextWithSoftEdgesOnTheBaseline) {
    SysFont font("DejaVu Sans", 18);
    MemoryImage canvas;
    ASSERT_TRUE(canvas.Create(80, 40));
    Graphics g(canvas);
    // The colour set here must survive the call, because DrawString paints with its own Color
    // argument.
    g.SetColor({1, 2, 3, 4});
    constexpr int kBaseline = 30;
    // Pen at x 4 on baseline y 30, with the clip covering the whole 80x40 canvas.
    font.DrawString(g, 4, kBaseline, "HoS", Color{255, 0, 0, 255}, {0, 0, 80, 40});
    EXPECT_EQ(g.GetColor(), (Color{1, 2, 3, 4}));

    const uint32_t* pixels = canvas.GetPixels();
    int lowestRow = -1;
    int leftmost = 80;
    int softPixels = 0;
    int solidPixels = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 80; ++x) {
            const uint32_t pixel = pixels[y * 80 + x];
            const uint32_t alpha = pixel >> 24;
            if (alpha == 0) continue;
            // Every inked pixel must be red, soft edges included: red at least 250 and green and
            // blue zero, whatever its alpha.
            EXPECT_GE((pixel >> 16) & 0xFF, 250u);
            EXPECT_EQ(pixel & 0xFFFF, 0u);
            if (alpha == 255)
                ++solidPixels;
            else
                ++softPixels;
            // Only columns left of 20 feed lowestRow, so only the first glyph, "H", decides the
            // lowest inked row.
            if (x < 20) lowestRow = std::max(lowestRow, y);
            leftmost = std::min(leftmost, x);
        }
    EXPECT_GT(solidPixels, 20);
    EXPECT_GT(softPixels, 5);
    // "H" stands on the baseline and starts near the pen.
    EXPECT_EQ(lowestRow, kBaseline - 1);
    // The first ink lies at most 4 pixels right of the pen and never left of it.
    EXPECT_GE(leftmost, 4);
    EXPECT_LE(leftmost, 8);
}

TEST(SysFontDraw, ShadowBoldAndUnderlineAddInk) {
    struct Ink {
        int red = 0;
        int black = 0;
        int widestRedRow = 0;
    };
    // Renders "ab" in opaque red at pen 2, baseline 20 on a fresh 60x30 canvas. It counts dark
    // pixels (alpha at least 128, red below 80), fully opaque strong red pixels, and the most such
    // red pixels in any one row.
    const auto draw = [](SysFont& font) {
        MemoryImage canvas;
        canvas.Create(60, 30);
        Graphics g(canvas);
        font.DrawString(g, 2, 20, "ab", Color{255, 0, 0, 255}, {0, 0, 60, 30});
        Ink ink;
        const uint32_t* pixels = canvas.GetPixels();
        for (int y = 0; y < 30; ++y) {
            int redInRow = 0;
            for (int x = 0; x < 60; ++x) {
                const uint32_t pixel = pixels[y * 60 + x];
                const uint32_t alpha = pixel >> 24;
                const uint32_t red = (pixel >> 16) & 0xFF;
                if (alpha >= 128 && red < 80) ++ink.black;
                if (alpha == 255 && red > 200) ++redInRow;
            }
            ink.red += redInRow;
            ink.widestRedRow = std::max(ink.widestRedRow, redInRow);
        }
        return ink;
    };
    SysFont plainFont("DejaVu Sans", 14);
    const Ink plain = draw(plainFont);
    // Plain text leaves no dark pixels, so any dark ink later comes from the shadow.
    EXPECT_EQ(plain.black, 0);

    // The fifth argument asks for underline; one red row must then span the string's width, less
    // at most one pixel.
    SysFont underlined("DejaVu Sans", 14, false, false, true);
    const Ink underline = draw(underlined);
    EXPECT_GE(underline.widestRedRow, underlined.StringWidth("ab") - 1);

    SysFont heavy("DejaVu Sans", 14);
    // The shadow must add dark pixels, and simulated bold must add red pixels over the plain
    // rendering.
    heavy.SetDrawShadow(true);
    heavy.SetSimulateBold(true);
    const Ink shadowed = draw(heavy);
    EXPECT_GT(shadowed.black, 5);
    EXPECT_GT(shadowed.red, plain.red);
}

} // namespace
} // namespace Quilo
