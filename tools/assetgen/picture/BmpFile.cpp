#include "picture/BmpFile.h"

#include "picture/LittleEndian_internal.h"

#include <cstddef>
#include <limits>

namespace assetgen {
namespace {

using detail::Put16;
using detail::Put32;

constexpr std::size_t kFileHeaderBytes = 14;
constexpr std::size_t kInfoHeaderBytes = 40;
constexpr std::size_t kPixelOffset = kFileHeaderBytes + kInfoHeaderBytes;
// 72 dots per inch, what paint programs write; readers that place pictures by size only
// (the installer among them) ignore it.
constexpr uint32_t kPixelsPerMetre = 2835;

} // namespace

std::vector<uint8_t> EncodeBmpFile(const Canvas& picture) {
    if (picture.Width() < 1 || picture.Height() < 1) return {};
    const uint64_t rowBytes = (uint64_t(picture.Width()) * 3 + 3) / 4 * 4;
    const uint64_t pixelBytes = rowBytes * uint64_t(picture.Height());
    // Sizes are unsigned 32-bit fields, but readers take the dimensions as signed ones.
    if (kPixelOffset + pixelBytes > uint64_t(std::numeric_limits<int32_t>::max())) return {};

    std::vector<uint8_t> out;
    out.reserve(std::size_t(kPixelOffset + pixelBytes));
    out.push_back('B');
    out.push_back('M');
    Put32(out, uint32_t(kPixelOffset + pixelBytes));
    Put32(out, 0); // reserved
    Put32(out, uint32_t(kPixelOffset));
    Put32(out, kInfoHeaderBytes);
    Put32(out, uint32_t(picture.Width()));
    // A positive height: the rows are stored bottom row first.
    Put32(out, uint32_t(picture.Height()));
    Put16(out, 1);  // planes
    Put16(out, 24); // bits per pixel
    Put32(out, 0);  // uncompressed
    Put32(out, uint32_t(pixelBytes));
    Put32(out, kPixelsPerMetre);
    Put32(out, kPixelsPerMetre);
    Put32(out, 0); // no palette
    Put32(out, 0); // every colour counts
    const std::size_t width = std::size_t(picture.Width());
    const std::size_t padding = std::size_t(rowBytes) - width * 3;
    const std::vector<uint32_t>& pixels = picture.Pixels();
    for (int y = picture.Height() - 1; y >= 0; --y) {
        const uint32_t* row = pixels.data() + std::size_t(y) * width;
        for (std::size_t x = 0; x < width; ++x) {
            out.push_back(uint8_t(row[x]));       // blue
            out.push_back(uint8_t(row[x] >> 8));  // green
            out.push_back(uint8_t(row[x] >> 16)); // red
        }
        out.insert(out.end(), padding, 0);
    }
    return out;
}

} // namespace assetgen
