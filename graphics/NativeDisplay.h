// NativeDisplay: the pixel layout of the screen, as the display layer reports it.
// Images build their premultiplied native copies (MemoryImage::GetPremultipliedCopy) in
// this layout and convert them back with it. All fields are 0 until a display fills them;
// kNativeArgb8888 is the 32-bit layout our display uses and the fallback when none runs.
#pragma once

#include <cstdint>

namespace Quilo {

struct NativeDisplay {
    int rgbBitCount = 0;    // bits per pixel
    uint32_t redMask = 0;   // the bits of each channel in a pixel word
    uint32_t greenMask = 0; // see redMask
    uint32_t blueMask = 0;  // see redMask
    int redBits = 0;        // how many bits each channel has
    int greenBits = 0;      // see redBits
    int blueBits = 0;       // see redBits
    int redShift = 0;       // the lowest bit of each channel
    int greenShift = 0;     // see redShift
    int blueShift = 0;      // see redShift

    // True once a display has filled the layout in.
    constexpr bool IsFilled() const { return rgbBitCount != 0; }
    // Every field equal.
    constexpr bool operator==(const NativeDisplay&) const = default;
};

// 32 bits per pixel, 0x00RRGGBB colour part (alpha kept in the top byte of native words).
inline constexpr NativeDisplay kNativeArgb8888{32, 0xFF0000, 0xFF00, 0xFF, 8, 8, 8, 16, 8, 0};

} // namespace Quilo
