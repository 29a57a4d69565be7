/*
 * Checks MemoryImage drawing pixel by pixel: FillRect and DrawRect blending against the
 * destination's own alpha, Blt in normal and additive modes with tint, clipping and self-overlap,
 * StretchBlt's filtered and nearest-pixel paths, and DDImage's mirrored blits. A process-wide flag
 * switches the fast blit loops off so their output can be compared with the generic loop; both
 * tests that change it set it back on. Each case fills small images with known words and compares
 * every pixel.
 */
#include "DrawTestSupport.h"

#include "graphics/BltLoops_internal.h"
#include "graphics/DDImage.h"

#include <gtest/gtest.h>

namespace Quilo {
namespace {

using test::FilledImage;
using test::ImageOf;
using test::PixelsOf;

TEST(MemoryImageFillRect, BlendsWithTheDestinationsOwnAlpha) {
    struct Case {
        const char* name;
        uint32_t dst;
        Color color;
        uint32_t expected;
    };
    // Only pixel (1,0) is drawn, because the five-wide rectangle is clipped to the 2 x 2 image.
    // The alphas match source plus the destination's share of what the source leaves: 128 + 128 x
    // 127 / 255 gives 0xBF for half over half.
    const Case cases[] = {
        {"white 127 over transparent black", 0, {255, 255, 255, 127}, 0x7FFEFEFE},
        {"opaque replaces", 0x80123456, {1, 2, 3, 255}, 0xFF010203},
        {"half red over opaque blue", 0xFF0000FF, {255, 0, 0, 128}, 0xFF7F007F},
        {"half over half", 0x80000000, {255, 255, 255, 128}, 0xBFA9A9A9},
    };
    for (const Case& c : cases) {
        MemoryImage image = FilledImage(2, 2, c.dst);
        image.FillRect({1, 0, 5, 1}, c.color, DrawMode::Normal);
        EXPECT_EQ(PixelsOf(image), (std::vector<uint32_t>{c.dst, c.expected, c.dst, c.dst}))
            << c.name;
    }
}

TEST(MemoryImageFillRect, ZeroAlphaAndEmptyRectanglesChangeNothing) {
    // Zero alpha, a rectangle wholly outside the image and a zero-width clear must not even count
    // as a change.
    MemoryImage image = FilledImage(2, 2, 0xFF000000);
    const int count = image.GetBitsChangedCount();
    image.FillRect({0, 0, 2, 2}, {255, 255, 255, 0}, DrawMode::Normal);
    image.FillRect({5, 5, 2, 2}, kWhite, DrawMode::Normal);
    image.ClearRect({0, 0, 0, 2});
    EXPECT_EQ(image.GetBitsChangedCount(), count);
    // Partly outside the image, the clear is clipped to pixel (0,0), which becomes 0.
    image.ClearRect({-1, -1, 2, 2});
    EXPECT_EQ(PixelsOf(image), (std::vector<uint32_t>{0, 0xFF000000, 0xFF000000, 0xFF000000}));
}

TEST(MemoryImageDrawRect, OutlineCoversWidthPlusOneByHeightPlusOne) {
    MemoryImage image = FilledImage(12, 7, 0);
    // Both edge lines are included, so a 10 x 5 rectangle covers x 0 to 10 and y 0 to 5.
    image.DrawRect({0, 0, 10, 5}, kWhite, DrawMode::Normal);
    const std::vector<uint32_t> pixels = PixelsOf(image);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 12; ++x) {
            const bool onOutline = x <= 10 && y <= 5 && (x == 0 || x == 10 || y == 0 || y == 5);
            EXPECT_EQ(pixels[size_t(y * 12 + x)], onOutline ? 0xFFFFFFFF : 0u) << x << "," << y;
        }
}

TEST(MemoryImageBlt, PixelArithmeticOfEveryCase) {
    struct Case {
        const char* name;
        uint32_t dst;
        bool destOpaque; // destination without alpha or transparency
        uint32_t src;
        Color color;
        DrawMode mode;
        uint32_t expected;
    };
    const Color halfRed{255, 0, 0, 128};
    const Color red{255, 0, 0, 255};
    // One source pixel is blitted to x 1 of a 3 x 1 row, and the unchanged neighbours show that
    // nothing else was touched. Additive mode adds source colour scaled by source alpha and keeps
    // the destination alpha: 0x90 + 0x80 x 128 / 255 gives 0xD0, while 0x90 + 0x80 stops at 0xFF.
    const Case cases[] = {
        {"opaque source copies", 0xFF0000FF, true, 0xFF112233, kWhite, DrawMode::Normal,
         0xFF112233},
        {"half over opaque", 0xFF0000FF, true, 0x80FF0000, kWhite, DrawMode::Normal, 0xFF7F007F},
        {"transparent skipped", 0xFF0000FF, true, 0x00FF0000, kWhite, DrawMode::Normal, 0xFF0000FF},
        {"half over transparent", 0, false, 0x80FFFFFF, kWhite, DrawMode::Normal, 0x80FEFEFE},
        {"opaque over transparent", 0, false, 0xFFFFFFFF, kWhite, DrawMode::Normal, 0xFFFFFFFF},
        {"tinted", 0xFF000000, true, 0xFFFFFFFF, halfRed, DrawMode::Normal, 0xFF7F0000},
        {"tinted to nothing", 0xFF000000, true, 0x01FFFFFF, halfRed, DrawMode::Normal, 0xFF000000},
        {"additive saturates", 0xFF909090, true, 0xFF808080, kWhite, DrawMode::Additive,
         0xFFFFFFFF},
        {"additive keeps destination alpha", 0x40101010, false, 0xFF202020, kWhite,
         DrawMode::Additive, 0x40303030},
        {"additive by source alpha", 0xFF909090, true, 0x80808080, kWhite, DrawMode::Additive,
         0xFFD0D0D0},
        {"additive tinted", 0xFF101010, true, 0xFF404040, red, DrawMode::Additive, 0xFF4F1010},
        {"unknown mode draws nothing", 0xFF101010, true, 0xFF404040, kWhite, DrawMode(2),
         0xFF101010},
    };
    for (const Case& c : cases) {
        MemoryImage dst = FilledImage(3, 1, c.dst);
        if (c.destOpaque) dst.SetSurfaceMode(false, false);
        MemoryImage src = FilledImage(1, 1, c.src);
        dst.Blt(src, 1, 0, {0, 0, 1, 1}, c.color, c.mode);
        EXPECT_EQ(PixelsOf(dst), (std::vector<uint32_t>{c.dst, c.expected, c.dst}))
            << c.name << std::hex << " got " << PixelsOf(dst)[1];
        // Even the mode that draws nothing marks the source as drawn.
        EXPECT_TRUE(src.WasDrawn());
    }
}

TEST(MemoryImageBlt, ClipsAtEveryEdgeAndToTheSource) {
    MemoryImage src = ImageOf(2, 2, {0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004});
    struct Case {
        int x, y;
        Rect srcRect;
        std::vector<uint32_t> expected;
    };
    // At (-1, -1) only the source's bottom-right pixel 4 lands, at (0, 0). A source rectangle past
    // the source is cut to it, and one starting at x -1 keeps its offset, so source column 0 lands
    // at x 1.
    const Case cases[] = {
        {-1, -1, {0, 0, 2, 2}, {0xFF000004, 0, 0, 0}},
        {1, 1, {0, 0, 2, 2}, {0, 0, 0, 0xFF000001}},
        {0, 0, {1, 1, 5, 5}, {0xFF000004, 0, 0, 0}},
        {0, 0, {-1, 0, 2, 1}, {0, 0xFF000001, 0, 0}},
    };
    for (const Case& c : cases) {
        MemoryImage dst = FilledImage(2, 2, 0);
        dst.Blt(src, c.x, c.y, c.srcRect, kWhite, DrawMode::Normal);
        EXPECT_EQ(PixelsOf(dst), c.expected) << c.x << "," << c.y;
    }
}

TEST(MemoryImageBlt, OntoItselfReadsTheOriginalPixels) {
    MemoryImage image = ImageOf(3, 1, {0xFF000001, 0xFF000002, 0xFF000003});
    image.Blt(image, 1, 0, {0, 0, 2, 1}, kWhite, DrawMode::Normal);
    // Pixels are read before any are written; copying left to right in place would give 1, 1, 1.
    EXPECT_EQ(PixelsOf(image), (std::vector<uint32_t>{0xFF000001, 0xFF000001, 0xFF000002}));
}

TEST(MemoryImageBlt, NonMemorySourceDrawsNothing) {
    MemoryImage dst = FilledImage(1, 1, 0);
    Image plain;
    // An Image that is not a MemoryImage supplies no pixels, so the destination keeps 0.
    dst.Blt(plain, 0, 0, {0, 0, 1, 1}, kWhite, DrawMode::Normal);
    EXPECT_EQ(PixelsOf(dst)[0], 0u);
}

TEST(MemoryImageBlt, PalettisedSourceStaysPalettised) {
    MemoryImage src = ImageOf(2, 1, {0xFF0000FF, 0x00000000});
    ASSERT_TRUE(src.ConvertToPalette());
    MemoryImage dst = FilledImage(2, 1, 0xFF00FF00);
    // The blit leaves the source in palette form, and its transparent entry leaves the green pixel
    // beneath it.
    dst.Blt(src, 0, 0, {0, 0, 2, 1}, kWhite, DrawMode::Normal);
    EXPECT_TRUE(src.IsPalettised());
    EXPECT_EQ(PixelsOf(dst), (std::vector<uint32_t>{0xFF0000FF, 0xFF00FF00}));
}

// A source whose pixels are all opaque is copied whole; one whose flags were forced opaque
// may still hold partly transparent pixels, and those are blended, not copied.
TEST(MemoryImageBlt, OnlyTrulyOpaqueSourcesAreCopied) {
    // Runs with the fast loops off and on. The opaque source replaces even a half-transparent
    // destination outright, while the forced source's 0x80 red pixel over blue blends to
    // 0xFF7F007F.
    for (bool fast : {false, true}) {
        detail::SetFastBltLoopsEnabled(fast);
        MemoryImage opaque = ImageOf(2, 1, {0xFF102030, 0xFF405060});
        MemoryImage dst = FilledImage(2, 1, 0x80FFFFFF);
        dst.Blt(opaque, 0, 0, {0, 0, 2, 1}, kWhite, DrawMode::Normal);
        EXPECT_EQ(PixelsOf(dst), (std::vector<uint32_t>{0xFF102030, 0xFF405060}));

        MemoryImage forced = ImageOf(2, 1, {0x80FF0000, 0xFF00FF00});
        forced.SetSurfaceMode(false, false);
        MemoryImage onto = FilledImage(2, 1, 0xFF0000FF);
        onto.SetSurfaceMode(false, false);
        onto.Blt(forced, 0, 0, {0, 0, 2, 1}, kWhite, DrawMode::Normal);
        EXPECT_EQ(PixelsOf(onto), (std::vector<uint32_t>{0xFF7F007F, 0xFF00FF00})) << fast;
    }
    // The flag is process-wide, so it is switched back on for the tests that follow.
    detail::SetFastBltLoopsEnabled(true);
}

// Pseudo-random pixels with many fully transparent and opaque runs.
std::vector<uint32_t> SpritePixels(int count, uint32_t seed, int colours) {
    // Uses a linear congruential generator whose low eight bits are dropped, since those repeat
    // with short periods. One step in four starts a new run, fully transparent, opaque or of
    // random alpha, in a colour that is a multiple of 0x030507 below colours times that step.
    std::vector<uint32_t> pixels;
    uint32_t state = seed;
    const auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    uint32_t current = 0;
    for (int i = 0; i < count; ++i) {
        if (next() % 4 == 0) {
            const uint32_t kind = next() % 3;
            const uint32_t alpha = kind == 0 ? 0 : kind == 1 ? 255 : next() % 256;
            current = alpha << 24 | (next() % uint32_t(colours)) * 0x030507;
        }
        pixels.push_back(current);
    }
    return pixels;
}

TEST(MemoryImageBlt, FastLoopsMatchTheGenericLoopPixelForPixel) {
    const Color colours[] = {kWhite, {200, 100, 50, 180}, {90, 90, 90, 255}};
    for (bool palettised : {false, true}) {
        for (bool destOpaque : {false, true}) {
            for (DrawMode mode : {DrawMode::Normal, DrawMode::Additive}) {
                for (const Color& colour : colours) {
                    // The source is built once, and the destination is rebuilt from the same seed
                    // in each pass, so both loops see identical input.
                    MemoryImage src = ImageOf(37, 9, SpritePixels(37 * 9, 7, 40));
                    if (palettised) {
                        ASSERT_TRUE(src.ConvertToPalette());
                    }
                    std::vector<uint32_t> results[2];
                    for (int fast = 0; fast < 2; ++fast) {
                        detail::SetFastBltLoopsEnabled(fast == 1);
                        MemoryImage dst = ImageOf(40, 12, SpritePixels(40 * 12, 99, 80));
                        if (destOpaque) dst.SetSurfaceMode(false, false);
                        // Inside, then cut by the left and bottom, then by the top and
                        // right edges, so that rows end at every offset in a block of four.
                        dst.Blt(src, 2, 1, {1, 0, 36, 9}, colour, mode);
                        dst.Blt(src, -5, 6, {0, 0, 37, 9}, colour, mode);
                        dst.Blt(src, 6, -4, {0, 0, 37, 9}, colour, mode);
                        dst.Blt(src, 27, 2, {3, 1, 30, 7}, colour, mode);
                        results[fast] = PixelsOf(dst);
                    }
                    detail::SetFastBltLoopsEnabled(true);
                    // Any pixel where the fast loop differs from the generic one fails the
                    // combination.
                    EXPECT_EQ(results[0], results[1])
                        << "palettised " << palettised << " opaque " << destOpaque << " mode "
                        << int(mode) << " colour " << std::hex << colour.ToPacked();
                }
            }
        }
    }
}

// Opaque rows of 256 pixels and more are copied whole; a source whose rows follow each
// other without gaps must still land row by row in a destination of another width.
TEST(MemoryImageBlt, WideOpaqueRowsLandInTheirOwnRows) {
    struct Case {
        int srcWidth, dstWidth, x, y;
    };
    // Source widths lie on both sides of 256. Destinations are wider than the source or equal to
    // it, and offsets shift rows off the destination's own row starts.
    const Case cases[] = {
        {255, 300, 3, 1}, {256, 300, 0, 1}, {256, 256, 0, 0}, {300, 320, 7, 2}, {300, 300, 0, 1},
    };
    constexpr int kRows = 3;
    for (const Case& c : cases) {
        std::vector<uint32_t> rows(size_t(c.srcWidth) * kRows);
        for (size_t i = 0; i < rows.size(); ++i)
            rows[i] = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
        MemoryImage src = ImageOf(c.srcWidth, kRows, rows);
        constexpr uint32_t kBackground = 0xFF102030;
        MemoryImage dst = FilledImage(c.dstWidth, kRows + 3, kBackground);
        dst.Blt(src, c.x, c.y, {0, 0, c.srcWidth, kRows}, kWhite, DrawMode::Normal);
        const std::vector<uint32_t> pixels = PixelsOf(dst);
        int wrong = 0;
        for (int y = 0; y < kRows + 3; ++y)
            for (int x = 0; x < c.dstWidth; ++x) {
                const int sx = x - c.x;
                const int sy = y - c.y;
                const bool inside = sx >= 0 && sx < c.srcWidth && sy >= 0 && sy < kRows;
                const uint32_t expected =
                    inside ? rows[size_t(sy) * size_t(c.srcWidth) + size_t(sx)] : kBackground;
                // Mismatches are counted rather than asserted one by one, keeping the output to
                // one line per case.
                wrong += pixels[size_t(y) * size_t(c.dstWidth) + size_t(x)] != expected;
            }
        EXPECT_EQ(wrong, 0) << c.srcWidth << " wide into " << c.dstWidth << " at " << c.x << ","
                            << c.y;
    }
}

TEST(MemoryImageStretchBlt, FilteredOneToOneCopiesAndUniformStaysUniform) {
    MemoryImage src = ImageOf(2, 2, {0xFF102030, 0x80405060, 0xFF708090, 0x00000000});
    MemoryImage same = FilledImage(2, 2, 0);
    // After the source come the destination, source and clip rectangles, then colour, mode and the
    // fast flag. At equal size the filtered path copies; the half-transparent pixel over
    // transparent black comes out one step darker per channel.
    same.StretchBlt(src, {0, 0, 2, 2}, {0, 0, 2, 2}, {0, 0, 2, 2}, kWhite, DrawMode::Normal, false);
    // The half-transparent pixel lands on transparent black with the over-operator.
    EXPECT_EQ(PixelsOf(same), (std::vector<uint32_t>{0xFF102030, 0x803F4F5F, 0xFF708090, 0}));

    MemoryImage uniform = FilledImage(3, 2, 0xFF336699);
    // Growing, shrinking and an uneven stretch of one colour must give exactly that colour inside
    // the destination and leave the rest of the canvas at 0.
    for (const Rect& dest : {Rect{0, 0, 7, 5}, Rect{0, 0, 2, 1}, Rect{0, 0, 5, 2}}) {
        MemoryImage dst = FilledImage(7, 5, 0);
        dst.StretchBlt(uniform, dest, {0, 0, 3, 2}, {0, 0, 7, 5}, kWhite, DrawMode::Normal, false);
        const std::vector<uint32_t> pixels = PixelsOf(dst);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x)
                EXPECT_EQ(pixels[size_t(y * 7 + x)], dest.Contains(x, y) ? 0xFF336699 : 0u)
                    << dest.width << "x" << dest.height << " at " << x << "," << y;
    }
}

TEST(MemoryImageStretchBlt, FilteredShrinkAveragesAndStaysInsideTheSourceRect) {
    // A black and white pair shrinks to grey; the neighbouring red cel never bleeds in.
    MemoryImage src = ImageOf(4, 1, {0xFF000000, 0xFFFFFFFF, 0xFFFF0000, 0xFFFF0000});
    MemoryImage shrunk = FilledImage(1, 1, 0);
    // Two pixels shrink into one, so black and white average to 0x7F grey.
    shrunk.StretchBlt(src, {0, 0, 1, 1}, {0, 0, 2, 1}, {0, 0, 1, 1}, kWhite, DrawMode::Normal,
                      false);
    EXPECT_EQ(PixelsOf(shrunk)[0], 0xFF7F7F7F);
    MemoryImage grown = FilledImage(8, 1, 0);
    // Growing 2 to 8 must sample only inside the 2 x 1 source rectangle; any red above the other
    // channels would mean the neighbouring cel bled in.
    grown.StretchBlt(src, {0, 0, 8, 1}, {0, 0, 2, 1}, {0, 0, 8, 1}, kWhite, DrawMode::Normal,
                     false);
    for (uint32_t pixel : PixelsOf(grown)) {
        EXPECT_EQ(pixel >> 16 & 0xFF, pixel & 0xFF) << std::hex << pixel << " is grey";
        EXPECT_EQ(pixel >> 8 & 0xFF, pixel & 0xFF) << std::hex << pixel << " is grey";
    }
}

TEST(MemoryImageStretchBlt, FastStretchPicksNearestPixelsAndNeedsWhite) {
    MemoryImage src = ImageOf(2, 1, {0xFF000001, 0x00000002});
    MemoryImage dst = FilledImage(4, 2, 0xFF000009);
    // Each source pixel covers two columns and two rows. The transparent second pixel leaves the
    // 0xFF000009 background showing.
    dst.StretchBlt(src, {0, 0, 4, 2}, {0, 0, 2, 1}, {0, 0, 4, 2}, kWhite, DrawMode::Normal, true);
    const uint32_t a = 0xFF000001;
    const uint32_t b = 0xFF000009;
    EXPECT_EQ(PixelsOf(dst), (std::vector<uint32_t>{a, a, b, b, a, a, b, b}));
    MemoryImage untouched = FilledImage(4, 2, 0);
    // With red instead of white, the fast path draws nothing.
    untouched.StretchBlt(src, {0, 0, 4, 2}, {0, 0, 2, 1}, {0, 0, 4, 2}, {255, 0, 0, 255},
                         DrawMode::Normal, true);
    EXPECT_EQ(PixelsOf(untouched), std::vector<uint32_t>(8, 0u));
}

TEST(MemoryImageStretchBlt, ClippingKeepsTheUnclippedMapping) {
    MemoryImage src = ImageOf(3, 3, SpritePixels(9, 3, 200));
    for (bool fast : {false, true}) {
        MemoryImage whole = FilledImage(10, 10, 0xFF000000);
        // The same stretch is drawn whole and again with the clip starting at (4, 3). Inside the
        // clip the pixels must match, so clipping trims the output without shifting the mapping,
        // and (1, 1), outside the clip, stays black.
        whole.StretchBlt(src, {1, 1, 8, 7}, {0, 0, 3, 3}, {0, 0, 10, 10}, kWhite, DrawMode::Normal,
                         fast);
        MemoryImage clipped = FilledImage(10, 10, 0xFF000000);
        clipped.StretchBlt(src, {1, 1, 8, 7}, {0, 0, 3, 3}, {4, 3, 6, 7}, kWhite, DrawMode::Normal,
                           fast);
        const std::vector<uint32_t> expected = PixelsOf(whole);
        const std::vector<uint32_t> got = PixelsOf(clipped);
        for (int y = 3; y < 10; ++y)
            for (int x = 4; x < 10; ++x)
                EXPECT_EQ(got[size_t(y * 10 + x)], expected[size_t(y * 10 + x)])
                    << "fast " << fast << " at " << x << "," << y;
        EXPECT_EQ(got[size_t(1 * 10 + 1)], 0xFF000000u);
    }
}

TEST(DDImageFlipped, MirrorsTheSourceRectangle) {
    MemoryImage src = ImageOf(3, 1, {0xFF000001, 0xFF000002, 0xFF000003});
    ASSERT_TRUE(src.ConvertToPalette());
    DDImage plain;
    plain.Create(4, 1);
    // The three columns land reversed in the first three of four, and the palettised source stays
    // palettised.
    plain.BltFlipped(src, 0, 0, {0, 0, 3, 1}, kWhite, DrawMode::Normal);
    EXPECT_EQ(PixelsOf(plain), (std::vector<uint32_t>{0xFF000003, 0xFF000002, 0xFF000001, 0}));
    EXPECT_TRUE(src.IsPalettised());

    // Past the source's left edge: the columns that exist land where they would.
    DDImage cut;
    cut.Create(4, 1);
    // The rectangle starts one column left of the source. Mirrored, that missing column would land
    // at x 2, which stays empty, while source columns 1 and 0 land at x 0 and 1.
    cut.BltFlipped(src, 0, 0, {-1, 0, 3, 1}, kWhite, DrawMode::Normal);
    EXPECT_EQ(PixelsOf(cut), (std::vector<uint32_t>{0xFF000002, 0xFF000001, 0, 0}));

    DDImage stretched;
    stretched.Create(6, 1);
    // Doubling the width while mirroring repeats each source pixel twice, in reverse order.
    stretched.StretchBltFlipped(src, {0, 0, 6, 1}, {0, 0, 3, 1}, {0, 0, 6, 1}, kWhite,
                                DrawMode::Normal, true);
    EXPECT_EQ(PixelsOf(stretched), (std::vector<uint32_t>{0xFF000003, 0xFF000003, 0xFF000002,
                                                          0xFF000002, 0xFF000001, 0xFF000001}));
}

} // namespace
} // namespace Quilo
