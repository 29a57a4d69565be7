/*
 * Checks the 24-bit BMP encoder byte by byte, and the installer pictures it wrote into the data
 * folder. ReadHeader asserts the fixed fields a loader relies on and returns the ones each test
 * compares. The encoder tests build a Canvas, encode it, and inspect the header and pixel bytes.
 * The last test reads the written files from disk and checks their sizes against the installer's
 * layout constants.
 */
#include "picture/BmpFile.h"
#include "picture/Installer.h"

#include "LittleEndianFields.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace assetgen {
namespace {

// The headers' fields as the installer's picture loader reads them.
struct Header {
    // Each field is a little-endian value at a fixed offset in the 54-byte file and DIB header:
    // bitsPerPixel is 16-bit and the rest are 32-bit.
    uint32_t fileBytes, pixelOffset, width, height, bitsPerPixel, compression, imageBytes;
};

// Expectations fail softly, so a wrong magic or header size still lets the caller see the other
// fields, while Read16 and Read32 throw rather than read past a short file.
Header ReadHeader(const std::vector<uint8_t>& file) {
    EXPECT_EQ(file.at(0), 'B');
    EXPECT_EQ(file.at(1), 'M');
    EXPECT_EQ(Read32(file, 14), 40u) << "the 40-byte header every reader knows";
    EXPECT_EQ(Read16(file, 26), 1u) << "planes";
    return {Read32(file, 2),  Read32(file, 10), Read32(file, 18), Read32(file, 22),
            Read16(file, 28), Read32(file, 30), Read32(file, 34)};
}

TEST(BmpFile, OddWidthRowsArePaddedAndStoredBottomRowFirst) {
    // 3 x 2: a row holds 9 bytes of colour and 3 of padding.
    Canvas picture(3, 2, 0xFF000000);
    picture.Pixels() = {0xFF102030, 0xFF405060, 0xFF708090,  // top row
                        0xFFA0B0C0, 0xFFD0E0F0, 0x80010203}; // bottom row
    const std::vector<uint8_t> file = EncodeBmpFile(picture);

    const Header header = ReadHeader(file);
    EXPECT_EQ(header.fileBytes, file.size());
    // A row of 3 pixels at 3 bytes each is 9 bytes, padded to the next multiple of four, 12. Two
    // rows plus the 54 header bytes give 78.
    EXPECT_EQ(file.size(), 54u + 2 * 12);
    EXPECT_EQ(header.pixelOffset, 54u);
    EXPECT_EQ(header.width, 3u);
    EXPECT_EQ(header.height, 2u) << "a positive height: bottom row first";
    EXPECT_EQ(header.bitsPerPixel, 24u);
    EXPECT_EQ(header.compression, 0u) << "uncompressed";
    EXPECT_EQ(header.imageBytes, 2u * 12);

    const std::vector<uint8_t> pixels(file.begin() + 54, file.end());
    // Colours are stored B, G, R, so 0xFFA0B0C0 becomes C0 B0 A0. The alpha byte of 0x80010203 is
    // dropped, leaving 03 02 01.
    const std::vector<uint8_t> expected = {
        0xC0, 0xB0, 0xA0, 0xF0, 0xE0, 0xD0, 0x03, 0x02, 0x01, 0, 0, 0, // bottom, alpha dropped
        0x30, 0x20, 0x10, 0x60, 0x50, 0x40, 0x90, 0x80, 0x70, 0, 0, 0, // top
    };
    EXPECT_EQ(pixels, expected);
}

TEST(BmpFile, RowsOfWholeWordsHaveNoPadding) {
    // 4 pixels at 3 bytes is already 12, a whole number of 4-byte words, so no padding is added.
    const std::vector<uint8_t> file = EncodeBmpFile(Canvas(4, 3, 0xFFFFFFFF));
    EXPECT_EQ(file.size(), 54u + 3 * 12);
    EXPECT_EQ(ReadHeader(file).imageBytes, 3u * 12);
}

TEST(BmpFile, RefusesAPictureWithoutPixels) {
    // Each picture has a zero side, and the encoder must return an empty vector rather than a
    // header with no pixels.
    for (const Canvas& picture : {Canvas(0, 0), Canvas(0, 5), Canvas(5, 0)})
        EXPECT_TRUE(EncodeBmpFile(picture).empty()) << picture.Width() << " x " << picture.Height();
}

TEST(GeneratedInstallerPictures, HaveTheSizesTheInstallerLaysOut) {
    const struct {
        const char* name;
        int width, height;
    } pictures[] = {
        {"side.bmp", kInstallerSideWidth, kInstallerSideHeight},
        {"header.bmp", kInstallerHeaderWidth, kInstallerHeaderHeight},
    };
    for (const auto& [name, width, height] : pictures) {
        std::ifstream in(std::string(ZUBBOS_DATA_DIR) + "/Installer/" + name, std::ios::binary);
        const std::vector<uint8_t> file{std::istreambuf_iterator<char>(in), {}};
        // Checked first so that ReadHeader, whose last field ends at byte 37, only runs on a file
        // at least as long as the full header.
        ASSERT_GE(file.size(), 54u) << name;
        const Header header = ReadHeader(file);
        EXPECT_EQ(header.width, uint32_t(width)) << name;
        EXPECT_EQ(header.height, uint32_t(height)) << name;
        EXPECT_EQ(header.bitsPerPixel, 24u) << name;
        EXPECT_EQ(header.fileBytes, file.size()) << name;
    }
}

} // namespace
} // namespace assetgen
