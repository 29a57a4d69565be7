/*
 * Checks the ICO encoder's directory, image layout and masks, and the icon file generated into the
 * data folder. ReadDirectory walks the 6-byte header and the 16-byte directory entries, asserting
 * each entry's fixed fields and the DIB header it points to. It returns side, size and offset for
 * the tests to compare. The encoder tests read raw bytes at positions worked out from this layout,
 * while the last test only reads the written file.
 */
#include "picture/IconFile.h"

#include "LittleEndianFields.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace assetgen {
namespace {

// What an icon reader sees of one image: its directory entry and DIB header.
struct Entry {
    // The entry's width byte, with 0 read as 256.
    int side;
    uint32_t bytes, offset;
};

std::vector<Entry> ReadDirectory(const std::vector<uint8_t>& file) {
    EXPECT_EQ(Read16(file, 0), 0u);
    EXPECT_EQ(Read16(file, 2), 1u) << "type 1 is an icon";
    std::vector<Entry> entries;
    // The image count is the 16-bit field at offset 4, and entry i starts at 6 + 16 * i, so the
    // second entry is at 22.
    for (uint32_t i = 0; i < Read16(file, 4); ++i) {
        const std::size_t at = 6 + 16 * std::size_t(i);
        EXPECT_EQ(file.at(at), file.at(at + 1)) << "square";
        EXPECT_EQ(Read16(file, at + 4), 1u) << "planes";
        EXPECT_EQ(Read16(file, at + 6), 32u) << "bits per pixel";
        const Entry entry{file.at(at) == 0 ? 256 : file.at(at), Read32(file, at + 8),
                          Read32(file, at + 12)};
        EXPECT_LE(std::size_t(entry.offset) + entry.bytes, file.size());
        EXPECT_EQ(Read32(file, entry.offset), 40u) << "DIB header size";
        EXPECT_EQ(Read32(file, entry.offset + 4), uint32_t(entry.side));
        EXPECT_EQ(Read32(file, entry.offset + 8), uint32_t(entry.side) * 2)
            << "the height counts the colour and the mask rows";
        entries.push_back(entry);
    }
    return entries;
}

TEST(IconFile, ImagesFollowTheDirectoryBottomRowFirstWithTheirMasks) {
    // 3 x 3: mask rows are padded to four bytes, and which row comes first shows.
    Canvas small(3, 3, 0xFF102030);
    small.Pixels()[0] = 0x00000000; // top left transparent
    small.Pixels()[8] = 0x80A0B0C0; // bottom right half transparent
    const Canvas large(256, 256, 0xFFFFFFFF);
    const std::vector<uint8_t> file = EncodeIconFile({small, large});

    const std::vector<Entry> entries = ReadDirectory(file);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].side, 3);
    EXPECT_EQ(entries[1].side, 256);
    // Two directory entries after the 6-byte header put the first image at 38.
    EXPECT_EQ(entries[0].offset, 6u + 2 * 16);
    // This is 40 header bytes, plus 3 x 3 pixels at 4 bytes (36), plus three 1-bit mask rows each
    // padded from 1 byte to 4 (12), for 88 bytes.
    EXPECT_EQ(entries[0].bytes, 40u + 3 * 3 * 4 + 3 * 4);
    EXPECT_EQ(entries[1].offset, entries[0].offset + entries[0].bytes);
    EXPECT_EQ(std::size_t(entries[1].offset) + entries[1].bytes, file.size());

    const std::size_t pixels = entries[0].offset + 40;
    // The first stored row is the picture's bottom one: its last pixel is the half
    // transparent one, in B, G, R, A byte order.
    EXPECT_EQ(Read32(file, pixels + 2 * 4), 0x80A0B0C0u);
    // Two rows of 12 bytes on is the third stored row, the picture's top row, whose first pixel
    // was set fully transparent.
    EXPECT_EQ(Read32(file, pixels + 2 * 12), 0x00000000u);
    const std::size_t mask = pixels + 3 * 3 * 4;
    EXPECT_EQ(file[mask], 0x00) << "the bottom row has no fully transparent pixel";
    // The mask's third row starts 8 bytes in, and 0x80 is its high bit, which stands for the row's
    // leftmost pixel.
    EXPECT_EQ(file[mask + 2 * 4], 0x80) << "the top row's first pixel is masked";
}

TEST(IconFile, RefusesWhatNoIconCanHold) {
    const struct {
        const char* what;
        std::vector<Canvas> pictures;
    } cases[] = {
        {"no picture", {}},
        {"not square", {Canvas(16, 32)}},
        {"too large", {Canvas(257, 257)}},
        {"one bad among good ones", {Canvas(16, 16), Canvas(0, 0)}},
    };
    // Each case must make the encoder return no bytes at all. The last case shows that one
    // unusable picture rejects the whole set.
    for (const auto& [what, pictures] : cases)
        EXPECT_TRUE(EncodeIconFile(pictures).empty()) << what;
}

TEST(GeneratedIconFile, HoldsTheWindowsSizes) {
    std::ifstream in(std::string(ZUBBOS_DATA_DIR) + "/Icons/zubbos3.ico", std::ios::binary);
    const std::vector<uint8_t> file{std::istreambuf_iterator<char>(in), {}};
    ASSERT_FALSE(file.empty());
    std::vector<int> sides;
    for (const Entry& entry : ReadDirectory(file))
        sides.push_back(entry.side);
    // Order and count are compared exactly, so an extra or reordered image fails.
    EXPECT_EQ(sides, (std::vector<int>{16, 24, 32, 48, 256}));
}

} // namespace
} // namespace assetgen
