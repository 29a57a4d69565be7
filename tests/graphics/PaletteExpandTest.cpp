#include "graphics/PaletteExpand_internal.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace Quilo::detail {
namespace {

// Every run length up to a few vector blocks, starting at every offset within a block,
// over indices that use the whole table: the words written match the plain loop and
// nothing outside the run is touched.
TEST(PaletteExpand, EveryRunLengthAndOffsetMatchesThePlainLoop) {
    std::vector<uint32_t> palette(256);
    for (uint32_t i = 0; i < 256; ++i)
        palette[i] = i * 0x01030507u ^ 0xA5000000u;
    std::vector<uint8_t> indices(64);
    for (size_t i = 0; i < indices.size(); ++i)
        indices[i] = uint8_t(255 - i * 37);
    constexpr uint32_t kUntouched = 0xDEADBEEF;
    for (int offset = 0; offset < 8; ++offset) {
        for (int count = 0; offset + count <= 56; ++count) {
            std::vector<uint32_t> expected(64, kUntouched);
            std::vector<uint32_t> expanded(64, kUntouched);
            ExpandPalettePlain(expected.data() + offset, indices.data() + offset, palette.data(),
                               count);
            ExpandPalette(expanded.data() + offset, indices.data() + offset, palette.data(),
                          count);
            EXPECT_EQ(expanded, expected) << "offset " << offset << " count " << count;
            for (int i = 0; i < count; ++i)
                ASSERT_EQ(expected[size_t(offset + i)], palette[indices[size_t(offset + i)]]);
        }
    }
}

} // namespace
} // namespace Quilo::detail
