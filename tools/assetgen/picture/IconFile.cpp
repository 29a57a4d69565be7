#include "picture/IconFile.h"

#include "picture/LittleEndian_internal.h"

#include <cstddef>

namespace assetgen {
namespace {

using detail::Put16;
using detail::Put32;

constexpr std::size_t kFileHeaderBytes = 6;
constexpr std::size_t kEntryBytes = 16;
constexpr std::size_t kBitmapHeaderBytes = 40;

// Mask rows, like the bitmap rows of every Windows DIB, are padded to whole 32-bit words.
std::size_t MaskRowBytes(int side) {
    return std::size_t(side + 31) / 32 * 4;
}

std::size_t ImageBytes(int side) {
    return kBitmapHeaderBytes + std::size_t(side) * std::size_t(side) * 4 +
           MaskRowBytes(side) * std::size_t(side);
}

// One image as the resource compiler and LoadImage expect it: a DIB header whose height
// counts the colour rows and the mask rows together, both stored bottom row first.
void PutImage(std::vector<uint8_t>& out, const Canvas& picture) {
    const int side = picture.Width();
    Put32(out, kBitmapHeaderBytes);
    Put32(out, uint32_t(side));
    Put32(out, uint32_t(side) * 2);
    Put16(out, 1);  // planes
    Put16(out, 32); // bits per pixel
    Put32(out, 0);  // uncompressed
    Put32(out, uint32_t(ImageBytes(side) - kBitmapHeaderBytes));
    for (int unused = 0; unused < 4; ++unused) // resolution and palette fields
        Put32(out, 0);
    const std::vector<uint32_t>& pixels = picture.Pixels();
    for (int y = side - 1; y >= 0; --y) {
        for (int x = 0; x < side; ++x)
            Put32(out, pixels[std::size_t(y) * std::size_t(side) + std::size_t(x)]);
    }
    for (int y = side - 1; y >= 0; --y) {
        std::vector<uint8_t> row(MaskRowBytes(side), 0);
        for (int x = 0; x < side; ++x) {
            if ((pixels[std::size_t(y) * std::size_t(side) + std::size_t(x)] >> 24) == 0)
                row[std::size_t(x) / 8] |= uint8_t(0x80 >> (x % 8));
        }
        out.insert(out.end(), row.begin(), row.end());
    }
}

} // namespace

std::vector<uint8_t> EncodeIconFile(const std::vector<Canvas>& pictures) {
    if (pictures.empty() || pictures.size() > 0xFFFF) return {};
    for (const Canvas& picture : pictures) {
        if (picture.Width() != picture.Height() || picture.Width() < 1 ||
            picture.Width() > kMaxIconSide)
            return {};
    }
    std::vector<uint8_t> out;
    Put16(out, 0); // reserved
    Put16(out, 1); // an icon, not a cursor
    Put16(out, uint32_t(pictures.size()));
    std::size_t offset = kFileHeaderBytes + kEntryBytes * pictures.size();
    for (const Canvas& picture : pictures) {
        const int side = picture.Width();
        // A side of 256 does not fit the byte and is written as 0.
        out.push_back(uint8_t(side % 256));
        out.push_back(uint8_t(side % 256));
        out.push_back(0); // no palette
        out.push_back(0); // reserved
        Put16(out, 1);
        Put16(out, 32);
        Put32(out, uint32_t(ImageBytes(side)));
        Put32(out, uint32_t(offset));
        offset += ImageBytes(side);
    }
    for (const Canvas& picture : pictures)
        PutImage(out, picture);
    return out;
}

} // namespace assetgen
