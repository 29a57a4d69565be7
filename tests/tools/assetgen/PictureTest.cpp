/*
 * Loads the generated game pictures from the data folder and checks their sizes, palette fit,
 * transparency and content against the game's layout; it also tests ReduceToPalette on made-up
 * canvases. LoadGenerated reads one file by name under Gfx. The tests index its 32-bit pixels row
 * by row with the picture's width as stride, alpha in the top byte and red, green, blue below. The
 * planet test ties the pictures to LevelLayout, so a changed layout needs regenerated art.
 */
#include "picture/Canvas.h"
#include "picture/Palette.h"
#include "picture/Planets.h"

#include "game/play/Levels.h"
#include "game/play/Tiles.h"
#include "graphics/ImageFile.h"
#include "graphics/MemoryImage.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace assetgen {
namespace {

using Quilo::ImageLib::LoadedImage;

// Each caller asserts a non-null result before touching pixels.
std::unique_ptr<LoadedImage> LoadGenerated(const std::string& name) {
    return Quilo::ImageLib::ReadImageFile(std::string(ZUBBOS_DATA_DIR) + "/Gfx/" + name, false);
}

TEST(GeneratedPictures, AllSeventeenHaveTheirSizesAndFitOnePalette) {
    struct Expected {
        const char* name;
        int width, height;
    };
    const Expected pictures[] = {
        {"Oval", 192, 122},
        {"Ring", 96, 96},
        {"Button", 192, 96},
        {"Sprites", 768, 288},
        {"Rocket", 64, 112},
        {"Banners", 448, 512},
        {"Status", 290, 768},
        {"Zevader", 1024, 768},
        {"Vegatari", 1024, 768},
        {"Cartoonia", 1024, 768},
        {"Publisher_Tolbrek", 1024, 768},
        {"Title", 1024, 768},
        {"Options", 1024, 768},
        {"Help", 1024, 768},
        {"Credits", 1024, 768},
        {"Select", 1024, 768},
        {"EndGame", 1024, 768},
    };
    for (const Expected& expected : pictures) {
        SCOPED_TRACE(expected.name);
        const std::unique_ptr<LoadedImage> image = LoadGenerated(expected.name);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->width, expected.width);
        EXPECT_EQ(image->height, expected.height);
        // What the game does with every picture right after loading it.
        Quilo::MemoryImage memory;
        // This mirrors the game's load step. ConvertToPalette returning false means the picture
        // does not fit one palette.
        ASSERT_TRUE(memory.SetPixels(image->bits.data(), image->width, image->height));
        EXPECT_TRUE(memory.ConvertToPalette());
    }
}

// The panel is drawn from x 734 over the grid, whose 24 columns end at x 768: the part
// over the grid is clear, so the last column and a home or rocket there show whole.
TEST(GeneratedPictures, StatusPanelIsClearOverTheGridAndOpaqueBeyond) {
    const std::unique_ptr<LoadedImage> panel = LoadGenerated("Status");
    ASSERT_NE(panel, nullptr);
    // 768 - 734 = 34, so panel columns 0 to 33 lie over the grid and must have alpha 0, and
    // columns 34 to 289 must have alpha 255.
    constexpr int kOverGrid = 768 - 734;
    // Only every seventh row is sampled.
    for (int y = 0; y < panel->height; y += 7) {
        for (int x = 0; x < panel->width; ++x) {
            const uint32_t alpha = panel->bits[size_t(y) * size_t(panel->width) + size_t(x)] >> 24;
            ASSERT_EQ(alpha, x < kOverGrid ? 0u : 255u) << x << "," << y;
        }
    }
}

TEST(GeneratedPictures, EverySpriteCelTheGameDrawsHasArt) {
    const std::unique_ptr<LoadedImage> sheet = LoadGenerated("Sprites");
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->width, 768);
    // Cel n lies at sheet row n / 24 and column n % 24, each 32 pixels square: cel 51 covers x 96
    // to 127, y 64 to 95. Any pixel with nonzero alpha counts.
    auto opaquePixels = [&](int cel) {
        int count = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                count +=
                    (sheet->bits[std::size_t((cel / 24) * 32 + y) * 768 + (cel % 24) * 32 + x] >>
                     24) > 0;
        return count;
    };
    // Cels no tile, creature, icon or effect uses stay empty; fading effect frames are
    // faint but present.
    const std::set<int> unused = {0,   51,  61,  77,  78,  79,  114, 115, 118, 119, 138,
                                  139, 142, 143, 165, 166, 167, 187, 188, 189, 190, 191};
    // There are 216 cels, 24 columns times 9 rows of the 288-pixel sheet. More than 20 partly
    // opaque pixels counts as art, so a faint fading frame still passes.
    for (int cel = 0; cel < 216; ++cel) {
        SCOPED_TRACE(cel);
        if (unused.count(cel))
            EXPECT_EQ(opaquePixels(cel), 0);
        else
            EXPECT_GT(opaquePixels(cel), 20);
    }
}

// Each cell's middle is classed as wall or floor by which average it is nearer to; the
// result must agree with the level's layout on every cell of the visible grid.
TEST(GeneratedPictures, PlanetWallsAreExactlyTheLayoutsWalls) {
    const char* names[] = {"Zevader", "Vegatari", "Cartoonia"};
    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE(names[level - 1]);
        const std::unique_ptr<LoadedImage> picture = LoadGenerated(names[level - 1]);
        ASSERT_NE(picture, nullptr);
        const PlayGrid& layout = *LevelLayout(level);
        // Sums red, green and blue over the middle 16 x 16 pixels of a 32-pixel cell. The sums are
        // never divided by 256, and every comparison below uses the same scale.
        auto cellMean = [&](int column, int row) {
            std::array<float, 3> sum{};
            for (int y = 8; y < 24; ++y)
                for (int x = 8; x < 24; ++x) {
                    const uint32_t p =
                        picture->bits[std::size_t(row * 32 + y) * 1024 + column * 32 + x];
                    sum[0] += float((p >> 16) & 0xFF);
                    sum[1] += float((p >> 8) & 0xFF);
                    sum[2] += float(p & 0xFF);
                }
            return sum;
        };
        // Index 1 collects wall cells and index 0 everything else. classMean holds summed cell
        // sums until distance divides by the count.
        std::array<std::array<float, 3>, 2> classMean{};
        std::array<int, 2> classCount{};
        for (int cell = 0; cell < kGridCells; ++cell) {
            const int isWall = layout[cell] == kTileWall;
            const auto mean = cellMean(cell % kGridColumns, cell / kGridColumns);
            for (int c = 0; c < 3; ++c)
                classMean[isWall][c] += mean[c];
            ++classCount[isWall];
        }
        // Squared distance from a cell's sum to class b's average, b / n. Comparing squares picks
        // the same nearer class as comparing distances.
        auto distance = [](const std::array<float, 3>& a, const std::array<float, 3>& b, int n) {
            float d = 0;
            for (int c = 0; c < 3; ++c)
                d += (a[c] - b[c] / float(n)) * (a[c] - b[c] / float(n));
            return d;
        };
        // The panel covers the last column, so it is left out.
        for (int cell = 0; cell < kGridCells; ++cell) {
            if (cell % kGridColumns == kGridColumns - 1) continue;
            const auto mean = cellMean(cell % kGridColumns, cell / kGridColumns);
            const bool looksLikeWall = distance(mean, classMean[1], classCount[1]) <
                                       distance(mean, classMean[0], classCount[0]);
            EXPECT_EQ(looksLikeWall, layout[cell] == kTileWall)
                << "cell " << cell % kGridColumns << "," << cell / kGridColumns;
        }
    }
}

TEST(ReduceToPalette, LeavesSmallPalettesExactAndReducesLargeOnesTo256) {
    Canvas few(16, 16);
    // Grey i has red, green and blue all equal to i, so the 16 x 16 canvas holds exactly 256
    // colours and must come back unchanged.
    for (int i = 0; i < 256; ++i)
        few.Pixels()[i] = 0xFF000000u | uint32_t(i) * 0x010101u;
    const std::vector<uint32_t> before = few.Pixels();
    ASSERT_TRUE(ReduceToPalette(few));
    EXPECT_EQ(few.Pixels(), before);

    Canvas many(128, 128);
    many.Flood(LinearGradient(0, 0, Rgba::Hex(0xFF0000), 128, 128, Rgba::Hex(0x00FFFF)));
    many.Fill(Circle(64, 64, 40), Rgba::Hex(0x00FF00, 0.5f));
    // Indices 0 to 127 are the whole top row of the 128-wide canvas, which At(5, 0) reads later.
    for (int i = 0; i < 128; ++i)
        many.Pixels()[std::size_t(i)] = 0; // a transparent row
    ASSERT_GT(CountColours(many), 256);
    // A copy taken before reduction is reduced separately and must give the same pixels.
    Canvas again = many;
    ASSERT_TRUE(ReduceToPalette(many));
    EXPECT_LE(CountColours(many), 256);
    EXPECT_EQ(many.At(5, 0), 0u) << "transparent stays fully transparent";
    ASSERT_TRUE(ReduceToPalette(again));
    EXPECT_EQ(again.Pixels(), many.Pixels()) << "reduction is deterministic";
}

} // namespace
} // namespace assetgen
