// Color: one RGBA colour, 0..255 per channel, and its packed 0xAARRGGBB form.
// A packed value below 0x1000000 carries no alpha byte and means fully opaque.
#pragma once

#include <cstdint>

namespace Quilo {

struct Color {
    int red = 0;     // 0 to 255
    int green = 0;   // 0 to 255
    int blue = 0;    // 0 to 255
    int alpha = 255; // 0 transparent to 255 opaque

    // The colour of a packed 0xAARRGGBB word; a word below 0x1000000 (no alpha byte) is
    // taken as opaque.
    static constexpr Color FromPacked(uint32_t argb) {
        const int a = argb < 0x1000000u ? 255 : int(argb >> 24);
        return {int((argb >> 16) & 0xFF), int((argb >> 8) & 0xFF), int(argb & 0xFF), a};
    }

    // The colour as a 0xAARRGGBB word (each channel cut to 8 bits).
    constexpr uint32_t ToPacked() const {
        return uint32_t(alpha & 0xFF) << 24 | uint32_t(red & 0xFF) << 16 |
               uint32_t(green & 0xFF) << 8 | uint32_t(blue & 0xFF);
    }

    // All four channels equal.
    constexpr bool operator==(const Color&) const = default;
};

// Opaque white and black.
inline constexpr Color kWhite{255, 255, 255, 255};
inline constexpr Color kBlack{0, 0, 0, 255};

} // namespace Quilo
