// ImageReport: what one registered image costs, for the developer keys' "Video Stats" box
// and image dump: its pixel format name ("A8R8G8B8", "A4R4G4B4", "R5G6B5", "Palette8"),
// the bytes it holds now (plain bits, palette and indices, native copy, run-length
// caches) and its state flags ("mBits", "Palletized", "Volatile", "Forced", "HasAlpha",
// "HasTrans", "NativeAlpha", "RLAlpha", "RLAdditive"; "DDSurface" and "Texture" name
// memory this software display never uses).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace Quilo {

class MemoryImage;

struct ImageReport {
    int width = 0;
    int height = 0;
    size_t bytes = 0;
    std::string format;
    std::string flags; // space-separated
};

// The pixel formats in report order.
inline const char* const kImageFormats[] = {"A8R8G8B8", "A4R4G4B4", "R5G6B5", "Palette8"};

// `nativeBitCount` is the display's bits per pixel (16 reports 16-bit formats).
ImageReport DescribeImage(const MemoryImage& image, int nativeBitCount);

// 1234567 -> "1,234,567".
std::string GroupThousands(size_t value);

} // namespace Quilo
