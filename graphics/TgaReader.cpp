// TGA: only uncompressed 32-bit pictures stored top row first with 8 alpha bits.
#include "graphics/ImageReaders_internal.h"

namespace Quilo::ImageLib::detail {

namespace {

constexpr int kHeaderSize = 18;
constexpr uint8_t kBitsPerPixel = 32;
// Top-left origin, 8 alpha bits.
constexpr uint8_t kTopDownWithAlpha = 0x28;

constexpr uint32_t LittleWord(const uint8_t* bytes) {
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
           uint32_t(bytes[3]) << 24;
}

} // namespace

std::unique_ptr<LoadedImage> ReadTga(const std::string& path) {
    PakFileHandle file(PakOpen(path, "rb"));
    if (!file) return nullptr;
    uint8_t header[kHeaderSize];
    if (PakRead(header, 1, kHeaderSize, file.get()) != kHeaderSize) return nullptr;
    const int width = header[12] | header[13] << 8;
    const int height = header[14] | header[15] << 8;
    if (header[16] != kBitsPerPixel || header[17] != kTopDownWithAlpha) return nullptr;

    // Refuse before allocating when the file cannot hold the pixels it announces.
    const int64_t pixelBytes = int64_t(width) * height * 4;
    if (FileSize(file.get()) < kHeaderSize + pixelBytes) return nullptr;
    auto image = NewImage(width, height);
    if (!image) return nullptr;
    std::vector<uint8_t> row(size_t(width) * 4);
    for (int y = 0; y < height; ++y) {
        if (PakRead(row.data(), 1, row.size(), file.get()) != row.size()) return nullptr;
        uint32_t* target = image->bits.data() + size_t(y) * size_t(width);
        for (int x = 0; x < width; ++x)
            target[x] = LittleWord(&row[size_t(x) * 4]);
    }
    return image;
}

} // namespace Quilo::ImageLib::detail
