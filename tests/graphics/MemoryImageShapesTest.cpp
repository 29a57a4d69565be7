/*
 * Exercises MemoryImage's shape drawing: hard and smooth lines, coverage-weighted spans, textured
 * triangles, and the transformed, subpixel and turned blits. Each test fills a fresh image with
 * FilledImage and draws once or twice. It then checks either the Marked map, where '#' marks a
 * pixel that no longer holds the given fill colour, or the raw words from PixelsOf.
 */
#include "DrawTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace Quilo {
namespace {

using test::FilledImage;
using test::ImageOf;
using test::Marked;
using test::PixelsOf;

// Each case takes a different path: a right-to-left horizontal line lights columns 1 to 3, and a
// vertical line is drawn upward. A diagonal starting off the image is clipped to (0,0), (1,1) and
// (2,2). A shallow slope from (0,3) to (4,1) steps through (0,3), (1,2), (2,2), (3,1) and (4,1).
TEST(MemoryImageLines, HardLinesIncludeBothEndsAndStayInside) {
    struct Case {
        double x1, y1, x2, y2;
        const char* expected;
    };
    const Case cases[] = {
        {3, 1, 1, 1, ".....\n.###.\n.....\n.....\n"},
        {4, 3, 4, 0, "....#\n....#\n....#\n....#\n"},
        {-2, -2, 2, 2, "#....\n.#...\n..#..\n.....\n"},
        {0, 3, 4, 1, ".....\n...##\n.##..\n#....\n"},
    };
    for (const Case& c : cases) {
        MemoryImage image = FilledImage(5, 4, 0xFF000000);
        image.DrawLine(c.x1, c.y1, c.x2, c.y2, kWhite, DrawMode::Normal);
        EXPECT_EQ(Marked(image, 0xFF000000), c.expected) << c.x1 << "," << c.y1;
    }
}

TEST(MemoryImageLines, TranslucentAndAdditivePixels) {
    MemoryImage image = FilledImage(3, 3, 0xFF404040);
    image.DrawLine(0, 0, 2, 2, {255, 255, 255, 128}, DrawMode::Normal);
    image.DrawLine(0, 2, 2, 0, {255, 0, 0, 128}, DrawMode::Additive);
    const std::vector<uint32_t> pixels = PixelsOf(image);
    EXPECT_EQ(pixels[0], 0xFFA0A0A0u); // (64·128 + 255·128 + 128) >> 8
    EXPECT_EQ(pixels[6], 0xFFBF4040u); // 64 + (255·128 >> 8)
    // Worked: the first line leaves 0xA0 here, and the additive red adds 0x7F. Red reaches 0x11F
    // and saturates at 0xFF, while green and blue stay 0xA0.
    EXPECT_EQ(pixels[4], 0xFFFFA0A0u); // both lines cross here
}

TEST(MemoryImageLines, SmoothLineCoversTheRowItRunsAlong) {
    MemoryImage image = FilledImage(6, 4, 0);
    // Both ends lie outside the 6-wide image, so the line is clipped to the whole of row 1 and no
    // other row picks up coverage.
    image.DrawSmoothLine(-3, 1, 8, 1, kWhite);
    EXPECT_EQ(Marked(image, 0), "......\n######\n......\n......\n");
    MemoryImage between = FilledImage(4, 4, 0xFF000000);
    between.DrawSmoothLine(0, 1.5, 3, 1.5, kWhite);
    const std::vector<uint32_t> pixels = PixelsOf(between);
    EXPECT_EQ(pixels[1 * 4 + 2], 0xFF7F7F7Fu) << "half on each of two rows";
    EXPECT_EQ(pixels[2 * 4 + 2], 0xFF7F7F7Fu);
}

TEST(MemoryImageSpans, CoverageScalesTheColourAlpha) {
    MemoryImage image = FilledImage(4, 2, 0);
    const uint8_t coverage[] = {255, 127, 0, 255, 255, 255, 255, 255};
    const Span spans[] = {{-1, 0, 5}, {1, 1, 1}, {0, 5, 4}};
    // Read as x, y and length, {-1,0,5} clips to columns 0..3 of row 0, {1,1,1} lights one pixel
    // of row 1, and {0,5,4} lies below the image. Coverage is taken at each pixel's own position
    // with stride 4, not from the span start. So column 0 gets 255, column 1 gets 127 (alpha
    // 0x7F), and column 2 gets 0 and stays untouched.
    image.FillSpansWithCoverage(spans, 3, kWhite, DrawMode::Normal, coverage, 0, 0, 4);
    EXPECT_EQ(PixelsOf(image),
              (std::vector<uint32_t>{0xFFFFFFFF, 0x7FFEFEFE, 0, 0xFFFFFFFF, 0, 0xFFFFFFFF, 0, 0}));
}

TEST(MemoryImageTriangles, TwoTrianglesOfAQuadBlendEachPixelOnce) {
    MemoryImage white = FilledImage(1, 1, 0xFFFFFFFF);
    MemoryImage image = FilledImage(6, 6, 0xFF000000);
    image.SetSurfaceMode(false, false);
    const uint32_t half = 0x80FFFFFF;
    // The quad from (1,1) to (5,5) is split along its diagonal. A pixel on the shared edge blended
    // by both triangles would come out brighter than the 0x7F that half-alpha white gives over
    // black.
    const TriVertex quad[2][3] = {{{1, 1, 0, 0, half}, {5, 1, 1, 0, half}, {1, 5, 0, 1, half}},
                                  {{5, 1, 1, 0, half}, {5, 5, 1, 1, half}, {1, 5, 0, 1, half}}};
    image.BltTexturedTriangles(white, quad, 2, {0, 0, 6, 6}, kWhite, DrawMode::Normal, 0, 0, false);
    const std::vector<uint32_t> pixels = PixelsOf(image);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            const bool inside = x >= 1 && x < 5 && y >= 1 && y < 5;
            EXPECT_EQ(pixels[size_t(y * 6 + x)], inside ? 0xFF7F7F7Fu : 0xFF000000u)
                << x << "," << y;
        }
}

TEST(MemoryImageTriangles, TransformedBlitsPlaceAndSampleTheSourceRectangle) {
    // The 2 x 1 rectangle in the middle of a 4 x 1 sheet; its neighbours never show.
    MemoryImage sheet = ImageOf(4, 1, {0xFFFFFFFF, 0xFF0000FF, 0xFF00FF00, 0xFFFFFFFF});
    MemoryImage moved = FilledImage(4, 2, 0);
    moved.BltTransformed(sheet, 1, 1, Matrix3{}, {0, 0, 4, 2}, kWhite, DrawMode::Normal,
                         {1, 0, 2, 1}, true);
    EXPECT_EQ(PixelsOf(moved), (std::vector<uint32_t>{0, 0, 0, 0, 0, 0xFF0000FF, 0xFF00FF00, 0}));

    MemoryImage subpixel = FilledImage(4, 1, 0);
    subpixel.BltSubpixel(sheet, 1.5f, 0, {1, 0, 2, 1}, {0, 0, 4, 1}, kWhite, DrawMode::Normal);
    const std::vector<uint32_t> between = PixelsOf(subpixel);
    EXPECT_EQ(between[2], 0xFF007F7Fu) << "halfway between blue and green";

    MemoryImage turned = FilledImage(2, 1, 0);
    // A half turn swaps the two source pixels, so green lands on the left and blue on the right.
    turned.BltTurned(sheet, 0, 0, {1, 0, 2, 1}, {0, 0, 2, 1}, kWhite, DrawMode::Normal, M_PI, 1,
                     0.5f);
    const std::vector<uint32_t> swapped = PixelsOf(turned);
    // Rotating by M_PI leaves small rounding in the sampling, so each of the four bytes may differ
    // by up to 2.
    const auto near = [](uint32_t a, uint32_t b) {
        for (int shift = 0; shift < 32; shift += 8)
            if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 2) return false;
        return true;
    };
    EXPECT_TRUE(near(swapped[0], 0xFF00FF00)) << std::hex << swapped[0];
    EXPECT_TRUE(near(swapped[1], 0xFF0000FF)) << std::hex << swapped[1];
}

} // namespace
} // namespace Quilo
