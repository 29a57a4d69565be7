// The JPEG-2000 decode budget: what a codestream's main header declares, and the refusal
// of headers that would make the codec allocate without bound.
#include "graphics/Jpeg2000Header_internal.h"

#include "graphics/ImageFile.h"

#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace Quilo::ImageLib::detail {
namespace {

// A real 16 x 12 RGB codestream (3 resolution levels, 16 x 16 code-blocks).
const std::vector<uint8_t> kSmallRgb = {
    0xff, 0x4f, 0xff, 0x51, 0x00, 0x2f, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00, 0x0c,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00, 0x0c,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 0x07, 0x01, 0x01, 0x07, 0x01, 0x01,
    0x07, 0x01, 0x01, 0xff, 0x52, 0x00, 0x0c, 0x00, 0x00, 0x00, 0x01, 0x00, 0x02, 0x02, 0x02, 0x00,
    0x01, 0xff, 0x5c, 0x00, 0x0a, 0x40, 0x40, 0x48, 0x48, 0x50, 0x48, 0x48, 0x50, 0xff, 0x64, 0x00,
    0x25, 0x00, 0x01, 0x43, 0x72, 0x65, 0x61, 0x74, 0x65, 0x64, 0x20, 0x62, 0x79, 0x20, 0x4f, 0x70,
    0x65, 0x6e, 0x4a, 0x50, 0x45, 0x47, 0x20, 0x76, 0x65, 0x72, 0x73, 0x69, 0x6f, 0x6e, 0x20, 0x32,
    0x2e, 0x35, 0x2e, 0x30, 0xff, 0x90, 0x00, 0x0a, 0x00, 0x00, 0x00, 0x00, 0x00, 0x21, 0x00, 0x01,
    0xff, 0x93, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0xa5, 0x48, 0x14, 0x28, 0xb9, 0x36, 0xa4,
    0x3f, 0xd1, 0x55, 0xee, 0x80, 0xff, 0xd9};

// A real, valid 151-byte codestream of a black 4096 x 4096 grey picture (like the probe's
// file): it decodes, for seconds under the sanitizers.
const std::vector<uint8_t> kFlat4096 = {
    0xff, 0x4f, 0xff, 0x51, 0x00, 0x29, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00, 0x10, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00, 0x10, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x07, 0x01, 0x01, 0xff, 0x52, 0x00,
    0x0c, 0x00, 0x00, 0x00, 0x01, 0x00, 0x05, 0x04, 0x04, 0x00, 0x01, 0xff, 0x5c, 0x00, 0x13, 0x40,
    0x40, 0x48, 0x48, 0x50, 0x48, 0x48, 0x50, 0x48, 0x48, 0x50, 0x48, 0x48, 0x50, 0x48, 0x48, 0x50,
    0xff, 0x90, 0x00, 0x0a, 0x00, 0x00, 0x00, 0x00, 0x00, 0x45, 0x00, 0x01, 0xff, 0x93, 0xef, 0xe0,
    0x15, 0xfc, 0x02, 0xbf, 0x80, 0x57, 0xf0, 0x0a, 0x11, 0x50, 0x54, 0xaf, 0xff, 0x7f, 0xe9, 0x89,
    0x60, 0x7f, 0x11, 0x50, 0x54, 0xaf, 0xff, 0x7f, 0xe9, 0x89, 0x60, 0x7f, 0x11, 0x50, 0x54, 0xaf,
    0xff, 0x7f, 0xe9, 0x89, 0x60, 0x7f, 0x11, 0x50, 0x54, 0xaf, 0xff, 0x7f, 0xe9, 0x89, 0x60, 0x7f,
    0x80, 0x80, 0x80, 0x80, 0x80, 0xff, 0xd9};

void Put(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back(uint8_t(value >> (8 * i)));
}

// A main header as a hostile file would write it, followed by a tile with junk data.
struct Declared {
    uint32_t width, height;
    int components;
    uint32_t tile;        // tile side
    int levels;           // decomposition levels
    int precinctExponent; // 0: the default (largest) precincts
    int layers = 1;
};

std::vector<uint8_t> Codestream(const Declared& d) {
    std::vector<uint8_t> out;
    Put(out, 0xFF4F, 2);
    Put(out, 0xFF51, 2);
    Put(out, uint32_t(38 + 3 * d.components), 2);
    Put(out, 0, 2);
    for (uint32_t value : {d.width, d.height, 0u, 0u, d.tile, d.tile, 0u, 0u})
        Put(out, value, 4);
    Put(out, uint32_t(d.components), 2);
    for (int c = 0; c < d.components; ++c)
        Put(out, 0x070101, 3);
    const bool precincts = d.precinctExponent != 0;
    Put(out, 0xFF52, 2);
    Put(out, uint32_t(12 + (precincts ? d.levels + 1 : 0)), 2);
    Put(out, precincts ? 1 : 0, 1);
    Put(out, 0, 1); // progression order
    Put(out, uint32_t(d.layers), 2);
    Put(out, 1, 1); // colour transform
    Put(out, uint32_t(d.levels), 1);
    Put(out, 0x0404, 2); // 64 x 64 code-blocks
    Put(out, 0x0001, 2);
    if (precincts)
        for (int r = 0; r <= d.levels; ++r)
            Put(out, uint32_t(d.precinctExponent * 0x11), 1);
    Put(out, 0xFF90, 2);
    Put(out, 10, 2);
    Put(out, 0, 2);
    Put(out, 100, 4);
    Put(out, 1, 2);
    Put(out, 0xFF93, 2);
    out.insert(out.end(), 86, 0x80);
    return out;
}

TEST(Jpeg2000Header, ReadsWhatTheMainHeaderDeclares) {
    const auto header = ReadJpeg2000Header(kSmallRgb);
    ASSERT_TRUE(header.has_value());
    EXPECT_EQ(header->width, 16);
    EXPECT_EQ(header->height, 12);
    EXPECT_EQ(header->components, 3);
    EXPECT_EQ(header->tiles, 1);
    EXPECT_EQ(header->maxResolutions, 3);
    EXPECT_EQ(header->samples, 16 * 12 * 3);
    EXPECT_TRUE(WithinJpeg2000Budget(*header, int64_t(kSmallRgb.size())));

    // Cut anywhere before the first tile (at byte 116) the header is incomplete.
    for (size_t cut : {size_t(0), size_t(3), size_t(20), size_t(50), size_t(117)})
        EXPECT_FALSE(ReadJpeg2000Header({kSmallRgb.data(), cut}).has_value()) << cut;
}

// However much data follows the header: only the declaration is judged.
constexpr int64_t kAmpleBytes = int64_t(64) << 20;

// The probe's files and their relatives: each declares a picture the codec would spend
// gigabytes on. All are refused from the header alone, before the codec sees them.
TEST(Jpeg2000Header, HostileDeclarationsAreRefused) {
    const struct {
        const char* what;
        Declared declared;
        bool within;
    } cases[] = {
        {"an ordinary 1024 x 768 picture", {1024, 768, 3, 1024, 5, 0}, true},
        {"the largest picture, in colour", {4096, 4096, 3, 4096, 5, 0}, true},
        {"2000 components at 4096 x 4096", {4096, 4096, 2000, 4096, 5, 0}, false},
        {"16384 components", {4096, 4096, 16384, 4096, 5, 0}, false},
        {"five components", {64, 64, 5, 64, 5, 0}, false},
        {"one-pixel tiles", {4096, 4096, 3, 1, 0, 0}, false},
        {"a side past the image limit", {70000, 1, 1, 70000, 0, 0}, false},
        {"32 levels of two-pixel precincts", {4096, 4096, 3, 4096, 32, 1}, false},
        // Small in memory, but millions of packet headers to walk: ten seconds of work.
        {"a thin strip in two-pixel precincts, 251 layers", {4096, 16, 3, 4096, 32, 1, 251}, false},
        {"the same strip in one layer", {4096, 16, 3, 4096, 32, 1, 1}, true},
        {"4096 x 4096 in 128-pixel precincts, 20 layers", {4096, 4096, 3, 4096, 5, 7, 20}, true},
    };
    const testing::ScratchFolder scratch;
    for (const auto& c : cases) {
        const auto bytes = Codestream(c.declared);
        const auto header = ReadJpeg2000Header(bytes);
        ASSERT_TRUE(header.has_value()) << c.what;
        EXPECT_EQ(WithinJpeg2000Budget(*header, kAmpleBytes), c.within) << c.what;
        if (c.within) continue;
        std::ofstream("bomb.j2k", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        EXPECT_EQ(ReadImageFile("bomb.j2k", false), nullptr) << c.what;
    }
}

// The codec spends time on every declared sample whatever the data holds. The byte counts of the
// accepted rows are those of real files (lossy at 500:1, or small pictures).
TEST(Jpeg2000Header, TheDeclaredPictureMustFitTheFile) {
    const struct {
        const char* what;
        Declared declared;
        int64_t bytes;
        bool within;
    } cases[] = {
        {"4096 x 4096 colour in 150 bytes", {4096, 4096, 3, 4096, 5, 0}, 150, false},
        {"4096 x 4096 colour at 500:1", {4096, 4096, 3, 4096, 5, 0}, 100'000, true},
        {"1024 x 768 with alpha at 500:1", {1024, 768, 4, 1024, 5, 0}, 6'300, true},
        {"1024 x 768 with alpha in 1 KB", {1024, 768, 4, 1024, 5, 0}, 1'000, false},
        {"512 x 512 grey in 100 bytes (small: free)", {512, 512, 1, 512, 5, 0}, 100, true},
        {"2048 x 2048 of one colour, lossless", {2048, 2048, 3, 2048, 5, 0}, 247, false},
    };
    for (const auto& c : cases) {
        const auto header = ReadJpeg2000Header(Codestream(c.declared));
        ASSERT_TRUE(header.has_value()) << c.what;
        EXPECT_EQ(WithinJpeg2000Budget(*header, c.bytes), c.within) << c.what;
    }

    const testing::ScratchFolder scratch;
    std::ofstream("thin.j2k", std::ios::binary)
        .write(reinterpret_cast<const char*>(kFlat4096.data()), std::streamsize(kFlat4096.size()));
    EXPECT_EQ(ReadImageFile("thin.j2k", false), nullptr);
}

TEST(Jpeg2000Header, AGoodFileStillLoads) {
    const testing::ScratchFolder scratch;
    std::ofstream("small.j2k", std::ios::binary)
        .write(reinterpret_cast<const char*>(kSmallRgb.data()), std::streamsize(kSmallRgb.size()));
    const auto image = ReadImageFile("small", false);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 16);
    EXPECT_EQ(image->height, 12);
}

} // namespace
} // namespace Quilo::ImageLib::detail
