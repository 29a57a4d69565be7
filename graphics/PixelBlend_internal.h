// The pixel arithmetic of the software drawing operations, one small constexpr helper
// per rule, all on packed 0xAARRGGBB words. Internal to the graphics layer.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace Quilo::detail {

inline constexpr uint32_t kOpaqueWhite = 0xFFFFFFFF;

constexpr uint32_t AlphaOf(uint32_t pixel) {
    return pixel >> 24;
}
constexpr uint32_t RedOf(uint32_t pixel) {
    return (pixel >> 16) & 0xFF;
}
constexpr uint32_t GreenOf(uint32_t pixel) {
    return (pixel >> 8) & 0xFF;
}
constexpr uint32_t BlueOf(uint32_t pixel) {
    return pixel & 0xFF;
}
constexpr uint32_t Pack(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    return a << 24 | r << 16 | g << 8 | b;
}

// Additive saturation: kSaturate[a + b] is a + b clamped to 255.
inline constexpr std::array<uint8_t, 512> kSaturate = [] {
    std::array<uint8_t, 512> table{};
    for (int i = 0; i < 512; ++i)
        table[size_t(i)] = uint8_t(i < 256 ? i : 255);
    return table;
}();

// Over-operator that honours the destination's own alpha (fills and blits onto images
// with transparency): the source colour with alpha a (1..255) over dst. An opaque source
// replaces the pixel exactly.
constexpr uint32_t OverWithAlpha(uint32_t srcColor, uint32_t a, uint32_t dst) {
    if (a == 255) return 0xFF000000 | (srcColor & 0xFFFFFF);
    const uint32_t d = AlphaOf(dst);
    const uint32_t outAlpha = d + (255 - d) * a / 255;
    const uint32_t w = a * 255 / outAlpha;
    const auto mix = [w](uint32_t s, uint32_t t) { return (s * w + t * (256 - w)) >> 8; };
    return Pack(outAlpha, mix(RedOf(srcColor), RedOf(dst)), mix(GreenOf(srcColor), GreenOf(dst)),
                mix(BlueOf(srcColor), BlueOf(dst)));
}

// Blend onto an opaque destination (a in 1..254): result alpha is 255.
constexpr uint32_t OverOpaque(uint32_t src, uint32_t a, uint32_t dst) {
    const auto mix = [a](uint32_t s, uint32_t t) { return (s * a + t * (256 - a)) >> 8; };
    return Pack(255, mix(RedOf(src), RedOf(dst)), mix(GreenOf(src), GreenOf(dst)),
                mix(BlueOf(src), BlueOf(dst)));
}

// Source tinted by a colour (alpha k): effective alpha e = k·a / 255, the source channel
// scaled by colour channel / 256 before blending. Returns dst when e is 0.
constexpr uint32_t OverTinted(uint32_t src, uint32_t tint, uint32_t dst) {
    const uint32_t e = AlphaOf(tint) * AlphaOf(src) / 255;
    if (e == 0) return dst;
    const uint32_t d = AlphaOf(dst);
    const uint32_t outAlpha = d + (255 - d) * e / 255;
    // An opaque destination stays opaque and the weight is e itself: no division.
    const uint32_t w = d == 255 ? e : e * 255 / outAlpha;
    const auto mix = [w](uint32_t s, uint32_t c, uint32_t t) {
        return (s * c * w / 256 + t * (256 - w)) / 256;
    };
    return Pack(outAlpha, mix(RedOf(src), RedOf(tint), RedOf(dst)),
                mix(GreenOf(src), GreenOf(tint), GreenOf(dst)),
                mix(BlueOf(src), BlueOf(tint), BlueOf(dst)));
}

// Additive blit of one pixel; the destination's alpha is kept. With a white colour pass
// factors 256 (no scaling); otherwise factor = colour alpha · channel / 255.
constexpr uint32_t AddPixel(uint32_t src, uint32_t dst, bool useSourceAlpha) {
    const uint32_t a = AlphaOf(src);
    const auto add = [&](uint32_t s, uint32_t t) {
        return uint32_t(kSaturate[t + (useSourceAlpha ? (s * a >> 8) : s)]);
    };
    return (dst & 0xFF000000) | add(RedOf(src), RedOf(dst)) << 16 |
           add(GreenOf(src), GreenOf(dst)) << 8 | add(BlueOf(src), BlueOf(dst));
}

constexpr uint32_t AddTintedPixel(uint32_t src, uint32_t tint, uint32_t dst, bool useSourceAlpha) {
    const uint32_t a = AlphaOf(src);
    const uint32_t k = AlphaOf(tint);
    const auto add = [&](uint32_t s, uint32_t c, uint32_t t) {
        const uint32_t f = k * c / 255;
        const uint32_t scaled = (s * f) >> 8;
        return uint32_t(kSaturate[t + (useSourceAlpha ? (scaled * a >> 8) : scaled)]);
    };
    return (dst & 0xFF000000) | add(RedOf(src), RedOf(tint), RedOf(dst)) << 16 |
           add(GreenOf(src), GreenOf(tint), GreenOf(dst)) << 8 |
           add(BlueOf(src), BlueOf(tint), BlueOf(dst));
}

static_assert(OverWithAlpha(0xFFFFFF, 127, 0) == 0x7FFEFEFE);
static_assert(OverWithAlpha(0x123456, 255, 0x80FFFFFF) == 0xFF123456);

} // namespace Quilo::detail
