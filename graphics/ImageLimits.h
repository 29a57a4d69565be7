// ImageLimits: the largest picture the program handles, one limit shared by every image-file
// reader and by MemoryImage, so that whatever a reader accepts the blitter accepts too: at
// most kMaxImageSide pixels a side and kMaxImagePixels pixels in all (kMaxImageBytes of
// 32-bit pixels). Readers check the size a file declares against it before they allocate
// anything, so a tiny file declaring a huge picture costs nothing.
#pragma once

#include <cstdint>

namespace Quilo {

// The largest side the 16-bit formats (TGA, GIF) can state.
inline constexpr int64_t kMaxImageSide = 65535;
inline constexpr int64_t kMaxImagePixels = int64_t(1) << 24;
inline constexpr int64_t kMaxImageBytes = kMaxImagePixels * 4;

// Whether a picture of this size is within the limit; an empty side (0) is allowed.
constexpr bool ImageSizeAllowed(int64_t width, int64_t height) {
    return width >= 0 && height >= 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
           width * height <= kMaxImagePixels;
}

} // namespace Quilo
