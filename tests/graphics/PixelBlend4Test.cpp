#include "graphics/PixelBlend4_internal.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace Quilo::detail {
namespace {

// The one-pixel rule of the blit onto an opaque destination, exits included.
uint32_t OverOpaqueOnePixel(uint32_t src, uint32_t dst) {
    const uint32_t a = AlphaOf(src);
    return a == 0 ? dst : a == 255 ? src : OverOpaque(src, a, dst);
}

// Every source alpha against every pair of channel values, each channel position seeing
// different values, and destinations whose own alpha is not 255 (kept where a is 0).
TEST(PixelBlend4, OverOpaqueMatchesTheOnePixelRuleForEveryAlphaAndChannel) {
    int mismatches = 0;
    for (uint32_t a = 0; a < 256; ++a) {
        for (uint32_t s = 0; s < 256; ++s) {
            const uint32_t src = a << 24 | s << 16 | (255 - s) << 8 | (s ^ 0x5A);
            for (uint32_t t = 0; t < 256; t += 4) {
                uint32_t srcs[4];
                uint32_t dsts[4];
                for (uint32_t lane = 0; lane < 4; ++lane) {
                    const uint32_t d = t + lane;
                    srcs[lane] = src;
                    dsts[lane] = (d * 7 & 0xFF) << 24 | (d ^ 0x33) << 16 | d << 8 | (255 - d);
                }
                uint32_t blended[4];
                Store4(blended, OverOpaque4(Load4(srcs), Load4(dsts)));
                for (int lane = 0; lane < 4; ++lane)
                    if (blended[lane] != OverOpaqueOnePixel(srcs[lane], dsts[lane]) &&
                        ++mismatches <= 5)
                        ADD_FAILURE() << std::hex << "src " << srcs[lane] << " dst " << dsts[lane]
                                      << " got " << blended[lane];
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

// Lanes are independent: each of four different sources meets its own destination.
TEST(PixelBlend4, LanesBlendIndependently) {
    const Pixels4 src = Make4(0x00FFFFFF, 0xFF102030, 0x80FF0000, 0x01FFFFFF);
    uint32_t dst[4] = {0x7F0000FF, 0x7F0000FF, 0xFF0000FF, 0x00000000};
    Store4(dst, OverOpaque4(src, Load4(dst)));
    EXPECT_EQ(dst[0], 0x7F0000FFu);
    EXPECT_EQ(dst[1], 0xFF102030u);
    EXPECT_EQ(dst[2], 0xFF7F007Fu);
    EXPECT_EQ(dst[3], 0xFF000000u);
}

} // namespace
} // namespace Quilo::detail
