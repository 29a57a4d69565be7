/*
 * Writes pictures into a scratch working folder, reads them back through ReadImageFile by relative
 * name, and compares the resulting 0xAARRGGBB words. The tests cover names given without an
 * extension, letter case, separators, companion alpha masks, archives mounted through
 * PakInterface, refused TGA layouts and the size limit shared with MemoryImage. Shared corpora tie
 * every accepted file to a hash of its pixels. Saves must either succeed or leave the folder as it
 * was.
 */
#include "graphics/ImageFile.h"

#include "files/PakFormat.h"
#include "files/PakInterface.h"
#include "graphics/MemoryImage.h"
#include "imagefiles/ReaderCorpus.h"
#include "imagefiles/Sha256.h"

#include "tests/support/ScratchFolder.h"
#include "tests/support/SharedCorpora.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <zlib.h>

namespace Quilo::ImageLib {
namespace {

namespace fs = std::filesystem;

// Splits each 0xAARRGGBB word into R, G, B, A bytes, the order the corpus hashes are taken over;
// 0x80445566 becomes 44 55 66 80.
std::vector<uint8_t> RgbaBytes(const LoadedImage& image) {
    std::vector<uint8_t> bytes;
    bytes.reserve(image.bits.size() * 4);
    for (uint32_t pixel : image.bits) {
        bytes.push_back(uint8_t(pixel >> 16));
        bytes.push_back(uint8_t(pixel >> 8));
        bytes.push_back(uint8_t(pixel));
        bytes.push_back(uint8_t(pixel >> 24));
    }
    return bytes;
}

class ReaderCorpusTest : public ::testing::TestWithParam<const char*> {};

// Each row must either be refused ("none") or load as an "image" of the stated size and pixel
// hash; rows with any other expectation are read but not checked.
TEST_P(ReaderCorpusTest, EveryFileLoadsOrIsRefusedAsExpected) {
    SKIP_WITHOUT_SHARED_CORPORA();
    const auto rows = Quilo::testing::ReadCorpus(GetParam());
    // With an empty list the loop below would pass without checking anything.
    ASSERT_FALSE(rows.empty()) << "no corpus for " << GetParam();
    for (const auto& row : rows) {
        const std::unique_ptr<LoadedImage> image = ReadImageFile(row.file, false);
        if (row.expect == "none") {
            EXPECT_EQ(image, nullptr) << row.file;
        } else if (row.expect == "image") {
            ASSERT_NE(image, nullptr) << row.file;
            EXPECT_EQ(image->width, row.width) << row.file;
            EXPECT_EQ(image->height, row.height) << row.file;
            EXPECT_EQ(Quilo::testing::Sha256Hex(RgbaBytes(*image)), row.rgbaSha256) << row.file;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, ReaderCorpusTest, ::testing::Values("tga", "png", "jpeg", "gif"));

// A 32-bit TGA: 18-byte header then B, G, R, A per pixel.
std::string TgaBytes(int width, int height, const std::vector<uint32_t>& pixels,
                     uint8_t descriptor = 0x28) {
    // Byte 2 set to 2 marks uncompressed true colour, bytes 12 to 15 hold width and height
    // little-endian, and byte 16 gives 32 bits per pixel. The default descriptor 0x28 declares
    // eight alpha bits and a top-left origin.
    std::string bytes(18, '\0');
    bytes[2] = 2;
    bytes[12] = char(width);
    bytes[13] = char(width >> 8);
    bytes[14] = char(height);
    bytes[15] = char(height >> 8);
    bytes[16] = 32;
    bytes[17] = char(descriptor);
    // Each word goes out low byte first, so 0xFF0000FF is written as FF 00 00 FF: blue FF, green
    // 0, red 0, alpha FF.
    for (uint32_t pixel : pixels)
        for (int shift = 0; shift < 32; shift += 8)
            bytes += char(pixel >> shift);
    return bytes;
}

LoadedImage MakeImage(int width, int height, std::vector<uint32_t> bits) {
    return LoadedImage{width, height, std::move(bits)};
}

// A fresh folder as the working directory, for pictures named by relative paths.
class ImageFileTest : public ::testing::Test {
  protected:
    static void Write(const fs::path& path, const std::string& bytes) {
        if (path.has_parent_path()) fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }

    Quilo::testing::ScratchFolder scratch_;
};

TEST_F(ImageFileTest, TypeOrderAndExtensions) {
    Write("Gfx/Both.tga", TgaBytes(1, 1, {0xFF0000FF}));
    ASSERT_TRUE(SavePng("Gfx/Both.png", MakeImage(1, 1, {0xFF00FF00})));
    ASSERT_TRUE(SavePng("Gfx/Ring.png", MakeImage(2, 1, {0xFF112233, 0x80445566})));
    fs::create_directories("Data.old/Gfx");
    fs::copy("Gfx/Ring.png", "Data.old/Gfx/Ring.png");

    // A name without an extension finds Ring.png, and when both files exist ("Gfx/Both") the TGA
    // is found before the PNG. An explicit extension matches in any case but fixes the type, so
    // Ring.tga and Ring.bmp find nothing. Backslashes work as separators, and the dot in
    // "Data.old" is not taken for an extension.
    const struct {
        const char* name;
        std::vector<uint32_t> bits; // empty: nothing loads
    } cases[] = {
        {"Gfx/Ring", {0xFF112233, 0x80445566}},
        {"Gfx/Ring.png", {0xFF112233, 0x80445566}},
        {"Gfx/Ring.PNG", {0xFF112233, 0x80445566}},
        {"Gfx/Ring.tga", {}},
        {"Gfx/Ring.bmp", {}},
        {"Gfx\\Ring", {0xFF112233, 0x80445566}},
        {"Data.old/Gfx/Ring", {0xFF112233, 0x80445566}},
        {"Gfx/Both", {0xFF0000FF}},
        {"Gfx/Both.png", {0xFF00FF00}},
        {"Gfx/Missing", {}},
    };
    for (const auto& c : cases) {
        const auto image = ReadImageFile(c.name, false);
        if (c.bits.empty()) {
            EXPECT_EQ(image, nullptr) << c.name;
        } else {
            ASSERT_NE(image, nullptr) << c.name;
            EXPECT_EQ(image->bits, c.bits) << c.name;
        }
    }
}

TEST_F(ImageFileTest, AlphaCompanions) {
    // The mask's low byte becomes the alpha of the matching colour pixel: 0xFF0000C0 with
    // 0xFF102030 gives 0xC0102030.
    const std::vector<uint32_t> colours = {0xFF102030, 0xFF405060};
    const std::vector<uint32_t> mask = {0xFF0000C0, 0xFF000011};
    Write("A/Ring.tga", TgaBytes(2, 1, colours));
    Write("A/_Ring.tga", TgaBytes(2, 1, mask));
    Write("B/Ring.tga", TgaBytes(2, 1, colours));
    Write("B/Ring_.tga", TgaBytes(2, 1, mask));
    Write("C/_Ring.tga", TgaBytes(2, 1, mask));
    Write("D/Ring.tga", TgaBytes(2, 1, colours));
    Write("D/_Ring.tga", TgaBytes(1, 2, mask));
    Write("E/Ring.tga", TgaBytes(2, 1, colours));

    // The companion may carry a leading or a trailing underscore (A, B). A mask alone yields white
    // at the mask's alpha (C), a mask of another size is ignored (D), and with lookForAlpha off a
    // lone mask is not found at all.
    const struct {
        const char* name;
        bool lookForAlpha;
        std::vector<uint32_t> bits;
    } cases[] = {
        {"A/Ring", true, {0xC0102030, 0x11405060}},
        {"B/Ring", true, {0xC0102030, 0x11405060}},
        {"C/Ring", true, {0xC0FFFFFF, 0x11FFFFFF}},
        {"D/Ring", true, colours}, // sizes differ: the mask is ignored
        {"E/Ring", true, colours},
        {"A/Ring", false, colours},
        {"C/Ring", false, {}},
    };
    for (const auto& c : cases) {
        const auto image = ReadImageFile(c.name, c.lookForAlpha);
        if (c.bits.empty()) {
            EXPECT_EQ(image, nullptr) << c.name;
        } else {
            ASSERT_NE(image, nullptr) << c.name;
            EXPECT_EQ(image->bits, c.bits) << c.name << " alpha " << c.lookForAlpha;
        }
    }
}

TEST_F(ImageFileTest, TgaRefusesOtherLayoutsAndShortFiles) {
    const std::vector<uint32_t> four = {1, 2, 3, 4};
    // Only good.tga keeps the layout. bottomup.tga differs just in its descriptor, short.tga lacks
    // the last byte, header.tga is one byte short of the header, huge.tga declares 65535 x 65535
    // over four pixels, and empty.tga has zero width.
    const std::string good = TgaBytes(2, 2, four);
    Write("good.tga", good);
    Write("bottomup.tga", TgaBytes(2, 2, four, 0x08));
    Write("short.tga", good.substr(0, good.size() - 1));
    Write("header.tga", good.substr(0, 17));
    Write("huge.tga", TgaBytes(0xFFFF, 0xFFFF, four));
    Write("empty.tga", TgaBytes(0, 5, {}));
    ASSERT_NE(ReadImageFile("good.tga", false), nullptr);
    for (const char* name : {"bottomup.tga", "short.tga", "header.tga", "huge.tga", "empty.tga"})
        EXPECT_EQ(ReadImageFile(name, false), nullptr) << name;
}

TEST_F(ImageFileTest, PicturesComeFromAMountedArchive) {
    const std::string tga = TgaBytes(1, 1, {0xFFABCDEF});
    // The entry is stored with backslashes and an extension, yet once the archive is mounted the
    // lookup below, with slashes and no extension, finds it.
    ASSERT_TRUE(WritePakArchive(
        "main.pak", {{"Data\\Gfx\\Packed.tga", 0, std::vector<uint8_t>(tga.begin(), tga.end())}}));
    PakInterface pak;
    ASSERT_TRUE(pak.MountArchive("main.pak"));
    const auto image = ReadImageFile("Data/Gfx/Packed");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->bits, std::vector<uint32_t>{0xFFABCDEF});
}

TEST_F(ImageFileTest, SavePngRoundTripsEveryChannel) {
    // The alphas 0, 1, 0x40, 0x80, 0xFE and 0xFF must all come back exactly, each with its colour.
    const LoadedImage original =
        MakeImage(3, 2, {0x00000000, 0xFFFFFFFF, 0x80FF0000, 0x4000FF00, 0x010000FF, 0xFE123456});
    ASSERT_TRUE(SavePng("round.png", original));
    const auto loaded = ReadImageFile("round.png", false);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->width, 3);
    EXPECT_EQ(loaded->height, 2);
    EXPECT_EQ(loaded->bits, original.bits);
}

TEST_F(ImageFileTest, SaveJpegKeepsColoursClose) {
    std::vector<uint32_t> bits;
    // Red climbs by 16 per column while green stays at 0x80, giving a smooth ramp that lossy
    // coding keeps within the tolerance of 12. Alpha 0x40 must read back as 0xFF.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            bits.push_back(0x40000000u | uint32_t(x * 16) << 16 | 0x8000u);
    ASSERT_TRUE(SaveJpeg("photo.jpg", MakeImage(16, 16, bits)));
    const auto loaded = ReadImageFile("photo", false);
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->bits.size(), bits.size());
    for (size_t i = 0; i < bits.size(); ++i) {
        EXPECT_EQ(loaded->bits[i] >> 24, 0xFFu); // no alpha in JPEG
        for (int shift : {16, 8, 0})
            EXPECT_NEAR(int(loaded->bits[i] >> shift & 0xFF), int(bits[i] >> shift & 0xFF), 12)
                << "pixel " << i;
    }
    EXPECT_FALSE(SaveJpeg("no-such-folder/x.jpg", MakeImage(1, 1, {0})));
}

// One size limit for every reader and for MemoryImage: what a reader accepts, the blitter
// accepts. A file declaring a huge picture is refused before its pixels are allocated.
TEST_F(ImageFileTest, EveryReaderKeepsToTheSharedSizeLimit) {
    // A side exactly at the limit must pass and one past it must fail, in the PNG reader and in
    // MemoryImage::SetPixels alike. A single column keeps the data small.
    for (const int64_t side : {kMaxImageSide, kMaxImageSide + 1}) {
        const bool allowed = side <= kMaxImageSide;
        const LoadedImage tall =
            MakeImage(1, int(side), std::vector<uint32_t>(size_t(side), 0xFF336699));
        ASSERT_TRUE(SavePng("tall.png", tall));
        EXPECT_EQ(ReadImageFile("tall.png", false) != nullptr, allowed) << side;
        MemoryImage memory;
        EXPECT_EQ(memory.SetPixels(tall.bits.data(), 1, int(side)), allowed) << side;
    }
    // 1 x 16,777,216 declared in a 60-byte PNG.
    std::string png("\x89PNG\r\n\x1a\n", 8);
    // Appends one PNG chunk: the big-endian data length, the type and data, then zlib's CRC-32
    // over type and data, so that the chunk checks hold.
    const auto chunk = [&png](const char* type, const std::string& data) {
        const uint32_t length = uint32_t(data.size());
        for (int shift : {24, 16, 8, 0})
            png += char(length >> shift);
        const std::string body = type + data;
        png += body;
        const uint32_t crc =
            uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size())));
        for (int shift : {24, 16, 8, 0})
            png += char(crc >> shift);
    };
    chunk("IHDR", std::string("\0\0\0\1\1\0\0\0\x08\x06\0\0\0", 13));
    chunk("IEND", "");
    Write("huge.png", png);
    EXPECT_EQ(ReadImageFile("huge.png", false), nullptr);
}

TEST_F(ImageFileTest, DamagedJpeg2000YieldsNothing) {
    // Two files that start with codestream markers followed by filler, a two-byte file, and the
    // bare name "bad", which finds the damaged files by extension: none of them may load.
    Write("bad.jp2", std::string("\0\0\0\x0cjP  \r\n\x87\n", 12) + std::string(40, 'x'));
    Write("bad.j2k", std::string("\xff\x4f\xff\x51", 4) + std::string(40, '\0'));
    Write("tiny.j2k", "ab");
    for (const char* name : {"bad.jp2", "bad.j2k", "tiny.j2k", "bad"})
        EXPECT_EQ(ReadImageFile(name, false), nullptr) << name;
}

TEST_F(ImageFileTest, FailedSavesLeaveNothingBehind) {
    ASSERT_TRUE(SavePng("keep.png", MakeImage(1, 1, {0xFF000000})));
    // Each failing save targets the existing keep.png, which must still hold its one black pixel
    // afterwards.
    EXPECT_FALSE(SavePng("keep.png", MakeImage(2, 2, {1}))); // fewer pixels than the size
    EXPECT_FALSE(SavePng("keep.png", MakeImage(0, 0, {})));
    EXPECT_FALSE(SavePng("no-such-folder/x.png", MakeImage(1, 1, {0})));
    const auto kept = ReadImageFile("keep.png", false);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->bits, std::vector<uint32_t>{0xFF000000});
    // A single entry in the folder shows that no partial or temporary file outlived the failed
    // saves.
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);
}

} // namespace
} // namespace Quilo::ImageLib
