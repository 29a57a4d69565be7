/*
 * Checks the static level data for each level from 1 to kLevelCount: every layout has a wall
 * border, a 2x2 home and a two-cell wall opening for each switch tile on it, and numbers outside
 * that range get null from every lookup. The grid is read through CellIndex and CellAt, and the
 * home check relies on one row down being kGridColumns cells further on.
 */
#include "game/play/Levels.h"
#include "game/play/Tiles.h"

#include <gtest/gtest.h>

TEST(Levels, EveryLevelIsWalledInAndHasOneSquareHome) {
    for (int level = 1; level <= kLevelCount; ++level) {
        SCOPED_TRACE(level);
        const PlayGrid* grid = LevelLayout(level);
        ASSERT_NE(grid, nullptr);
        int homeCells = 0;
        int firstHome = -1;
        for (int row = 0; row < kGridRows; ++row) {
            for (int column = 0; column < kGridColumns; ++column) {
                // Each grid cell holds an int tile code, compared below with the kTile constants.
                const int code = (*grid)[CellIndex(column, row)];
                const bool border =
                    row == 0 || column == 0 || row == kGridRows - 1 || column == kGridColumns - 1;
                if (border) {
                    EXPECT_EQ(code, kTileWall) << column << "," << row;
                }
                // Only home cells go on to be counted; the border check above has already run for
                // this cell.
                if (code != kTileHome) continue;
                ++homeCells;
                // The scan goes row by row and left to right, so the first home found is the
                // square's top-left cell. For example, with it at (10,8), the other three are at
                // +1, +kGridColumns and +kGridColumns+1.
                if (firstHome < 0) firstHome = CellIndex(column, row);
            }
        }
        // Exactly four home cells plus the three offsets checked below means the home is a single
        // 2x2 square.
        ASSERT_EQ(homeCells, 4);
        for (int offset : {1, kGridColumns, kGridColumns + 1}) {
            EXPECT_EQ((*grid)[firstHome + offset], kTileHome);
        }
    }
}

TEST(Levels, EverySwitchInALevelOpensAWallSection) {
    for (int level = 1; level <= kLevelCount; ++level) {
        const PlayGrid& grid = *LevelLayout(level);
        for (int index = 0; index < kGridCells; ++index) {
            const int code = grid[index];
            if (code < kTileSwitchFirst || code > kTileSwitchLast) continue;
            // Switch codes run from kTileSwitchFirst to kTileSwitchLast, and the switch number is
            // 1-based, so kTileSwitchFirst is switch 1.
            const auto opening = FindSwitchOpening(level, code - kTileSwitchFirst + 1);
            ASSERT_TRUE(opening) << "level " << level << " switch " << code;
            // An opening covers two cells: a vertical one also takes the cell below it, a
            // horizontal one the cell to its right.
            const int column2 = opening->column + (opening->vertical ? 0 : 1);
            const int row2 = opening->row + (opening->vertical ? 1 : 0);
            EXPECT_EQ(CellAt(grid, opening->column, opening->row), kTileWall);
            EXPECT_EQ(CellAt(grid, column2, row2), kTileWall);
        }
    }
}

TEST(Levels, NumbersOutsideTheThreeLevelsHaveNothing) {
    for (int level : {-1, 0, 4, 20}) {
        EXPECT_EQ(LevelLayout(level), nullptr);
        EXPECT_EQ(PlanetPicture(level), nullptr);
        EXPECT_EQ(LevelTitle(level), nullptr);
    }
    // Level 1 has no opening for switch 2, so the lookup comes back empty; the switch tile test in
    // TileRulesTest relies on this.
    EXPECT_FALSE(FindSwitchOpening(1, 2));
    EXPECT_STREQ(LevelTitle(3), "03. Cartoonia");
    EXPECT_STREQ(PlanetPicture(2), "Data/Gfx/Vegatari");
}
