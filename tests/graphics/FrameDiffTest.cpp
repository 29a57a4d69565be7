/*
 * Tests FrameDiff, which keeps the last frame it was given and reports changed areas of the next
 * one as rectangles. The expectations show 32 x 16 tiles, clipped at the frame edge. Changed tiles
 * next to each other in a band join into one span, and a span that repeats in the next band grows
 * downward. Each Compare takes the frame over as its reference, and Reset makes the next frame
 * count as wholly changed.
 */
#include "graphics/FrameDiff.h"

#include <gtest/gtest.h>

#include <vector>

namespace Quilo {
namespace {

// A 100 x 40 frame: not a whole number of tiles either way, so the edge tiles are cut.
constexpr int kWidth = 100;
// 100 = 3 x 32 + 4 and 40 = 2 x 16 + 8, so the last tile column is 4 wide and the last band is 8
// high.
constexpr int kHeight = 40;

TEST(FrameDiff, FirstFrameAndResetAreWhollyChangedAndAStillFrameIsNot) {
    std::vector<uint32_t> frame(kWidth * kHeight, 7);
    FrameDiff diff(kWidth, kHeight);
    // With no earlier frame, the whole frame is one rectangle.
    EXPECT_EQ(diff.Compare(frame.data(), kWidth), (std::vector<Rect>{{0, 0, kWidth, kHeight}}));
    EXPECT_TRUE(diff.Compare(frame.data(), kWidth).empty());
    diff.Reset();
    EXPECT_EQ(diff.Compare(frame.data(), kWidth).size(), 1u);
}

TEST(FrameDiff, ChangedPixelsGiveTheTilesAroundThem) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> pixels;
        std::vector<Rect> expected;
    };
    // For the last case, (0,0) lies in tile column 0, band 0. (70,0) and (70,17) both lie in
    // column 2 (x 64..95), in bands 0 and 1. Column 2 stays one rectangle 32 high, and column 0
    // stays 16 high.
    const Case cases[] = {
        {"one pixel", {{40, 20}}, {{32, 16, 32, 16}}},
        {"the bottom-right corner, in cut tiles", {{99, 39}}, {{96, 32, 4, 8}}},
        {"two neighbouring tiles make one span", {{31, 0}, {32, 0}}, {{0, 0, 64, 16}}},
        {"the same span in the next band grows down", {{5, 3}, {5, 20}, {5, 39}}, {{0, 0, 32, 40}}},
        {"separate spans stay apart",
         {{0, 0}, {70, 0}, {70, 17}},
         {{0, 0, 32, 16}, {64, 0, 32, 32}}},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> frame(kWidth * kHeight, 7);
        FrameDiff diff(kWidth, kHeight);
        // The first Compare only sets the reference, so that the next Compare reports the marked
        // pixels alone.
        diff.Compare(frame.data(), kWidth);
        for (auto [x, y] : c.pixels)
            frame[size_t(y) * kWidth + size_t(x)] = 9;
        EXPECT_EQ(diff.Compare(frame.data(), kWidth), c.expected) << c.what;
        // Taken over: the same frame again is unchanged.
        EXPECT_TRUE(diff.Compare(frame.data(), kWidth).empty()) << c.what;
    }
}

TEST(FrameDiff, RowsArePitchApart) {
    constexpr int kPitch = kWidth + 12;
    std::vector<uint32_t> frame(size_t(kPitch) * kHeight, 7);
    FrameDiff diff(kWidth, kHeight);
    // Rows are kPitch pixels apart in memory, and only the first kWidth of each row are compared.
    diff.Compare(frame.data(), kPitch);
    frame[size_t(kPitch) * 39 + kWidth + 5] = 9; // beyond the width: not part of the frame
    EXPECT_TRUE(diff.Compare(frame.data(), kPitch).empty());
    frame[size_t(kPitch) * 39 + 99] = 9;
    // Column 99 of row 39 lies in the 4 x 8 bottom-right tile.
    EXPECT_EQ(diff.Compare(frame.data(), kPitch), (std::vector<Rect>{{96, 32, 4, 8}}));
}

} // namespace
} // namespace Quilo
