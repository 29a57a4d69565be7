/*
 * Builds the three level grids at compile time from text pictures and star lists, and serves them
 * through lookups by level number 1 to 3, together with each level's planet name, picture path and
 * title; any other number gives null. BuildLayout turns each picture mark into a tile code and
 * then writes each star's code over its '*' cell. A separate table, searched by FindSwitchOpening,
 * gives the wall opening for each level's numbered switches.
 */
#include "game/play/Levels.h"

#include "game/play/Tiles.h"

#include <array>

namespace {

// A cell the picture marks with '*', and the code it holds.
struct Star {
    int column;
    int row;
    // Written into the grid as it is; TilePass later draws it as the sprite cel with the same
    // number.
    TileCode code;
};

using Picture = std::array<const char*, kGridRows>;

// Builds a layout from its picture ('X' wall, '.' floor, 'H' home, '*' listed in stars).
// Evaluated at compile time: a malformed picture or a star on a non-'*' cell fails the
// build instead of yielding a wrong level.
template <size_t StarCount>
consteval PlayGrid BuildLayout(const Picture& picture, const std::array<Star, StarCount>& stars) {
    // Zero-initialised; every cell is then set from the picture.
    PlayGrid grid{};
    int starCells = 0;
    for (int row = 0; row < kGridRows; ++row) {
        for (int column = 0; column < kGridColumns; ++column) {
            const char mark = picture[row][column];
            // '.' and '*' both start as floor; the star cells are overwritten after the scan.
            TileCode code = kTileFloor;
            if (mark == 'X')
                code = kTileWall;
            else if (mark == 'H')
                code = kTileHome;
            else if (mark == '*')
                ++starCells;
            else if (mark != '.')
                throw "unknown mark in a level picture";
            grid[CellIndex(column, row)] = code;
        }
        // A short row fails earlier, because its '\0' is an unknown mark; this test catches a row
        // that is too long.
        if (picture[row][kGridColumns] != '\0') throw "level picture row is not 24 wide";
    }
    // The count must match and each star must sit on a '*' cell, so a forgotten star or a stray
    // '*' fails the build.
    if (starCells != int(StarCount)) throw "star list does not match the picture";
    for (const Star& star : stars) {
        // Pictures are indexed [row][column], while the grid uses CellIndex(column, row).
        if (picture[star.row][star.column] != '*') throw "star on a cell not marked '*'";
        grid[CellIndex(star.column, star.row)] = star.code;
    }
    return grid;
}

constexpr Picture kZevaderPicture = {
    "XXXXXXXXXXXXXXXXXXXXXXXX", "XXXXXXXXXXXXXXXXXXXXXXXX", "X......................X",
    "X.*.*.......*....*...*.X", "X......................X", "XXXXXXXXXXXXXXXXXXXXXXXX",
    "XXXXXXXXXXXXXXXXXXXXXXXX", "XXXXXX............XXXXXX", "XXXXXX.*..........XXXXXX",
    "XXXXXX............XXXXXX", "XXXXXXXX...XXXXXXXXXXXXX", "XXXXXXXX...XXXXXXXXXXXXX",
    "XXXXXXXX...XXXXXXXXXXXXX", "X.*........*.XXXXXXXXXXX", "X..........*.XXXXXXXXXXX",
    "X..........**XXXXXXXXXXX", "XXXXXXXXXXXX*XXXXXXXXXXX", "XXXXXXXXXXXX*XXXXXXXXXXX",
    "XXXXXXXXXXXX*XXXXXXXXXXX", "XXXXXXXXXXX.*.*...*..HHX", "XXXXXXXXXXX...*...*..HHX",
    "XXXXXXXXXXX...*...*....X", "XXXXXXXXXXXXXXXXXXXXXXXX", "XXXXXXXXXXXXXXXXXXXXXXXX",
};
// Each entry is {column, row, tile code}; their number must equal the picture's '*' cells, 21
// here.
constexpr auto kZevaderStars = std::to_array<Star>({
    {2, 3, 33},   {4, 3, 180},  {12, 3, 57},  {17, 3, 128}, {21, 3, 128}, {7, 8, 47},
    {2, 13, 34},  {11, 13, 16}, {11, 14, 16}, {11, 15, 16}, {12, 15, 8},  {12, 16, 9},
    {12, 17, 9},  {12, 18, 9},  {12, 19, 10}, {14, 19, 26}, {18, 19, 11}, {14, 20, 26},
    {18, 20, 11}, {14, 21, 26}, {18, 21, 11},
});

constexpr Picture kVegatariPicture = {
    "XXXXXXXXXXXXXXXXXXXXXXXX", "XXXXXXXXXXXXXXXXXXXXXXXX", "X......XXXXXXXXXXXXXXXXX",
    "X....*.XXXXXXXXXXXXXXXXX", "X......XXXXXXXXXXXXXXXXX", "X..*...XX.**HH**.XXXXXXX",
    "X......XX.**HH**.XXXXXXX", "X....*.XX..****..XXXXXXX", "XXXXX*XXX...**...XXXXXXX",
    "XXXXX*XXX........XXXXXXX", "XXXXX*XXX*..*....XXXXXXX", "XXXXX*XXX*XX*XXXXXXXXXXX",
    "XXXXX*XXX*XX*XXXXXXXXXXX", "XXXXX*XXX*XX*XX........X", "XXXXX*...*XX*XX.*......X",
    "XXXXX....*..*XX........X", "XXXXX.*......XX.*......X", "XXXXX.....*..XX......*.X",
    "XXXXX.*......XX........X", "XXXXX........XXXXXXXXXXX", "XXXXXXXXXXXXXXXXXXXXXXXX",
    "XXXXXXXXXXXXXXXXXXXXXXXX", "XXXXXXXXXXXXXXXXXXXXXXXX", "XXXXXXXXXXXXXXXXXXXXXXXX",
};
constexpr auto kVegatariStars = std::to_array<Star>({
    {5, 3, 76},   {3, 5, 36},  {10, 5, 16},   {11, 5, 11},  {14, 5, 11},   {15, 5, 16},
    {10, 6, 16},  {11, 6, 11}, {14, 6, 11},   {15, 6, 16},  {5, 7, 8},     {11, 7, 16},
    {12, 7, 11},  {13, 7, 11}, {14, 7, 16},   {5, 8, 9},    {12, 8, 16},   {13, 8, 16},
    {5, 9, 9},    {5, 10, 9},  {9, 10, 5},    {12, 10, 8},  {5, 11, 9},    {9, 11, 6},
    {12, 11, 9},  {5, 12, 9},  {9, 12, 6},    {12, 12, 9},  {5, 13, 9},    {9, 13, 6},
    {12, 13, 9},  {5, 14, 10}, {9, 14, 6},    {12, 14, 9},  {16, 14, 35},  {9, 15, 7},
    {12, 15, 10}, {6, 16, 57}, {16, 16, 180}, {10, 17, 47}, {21, 17, 152}, {6, 18, 58},
});

constexpr Picture kCartooniaPicture = {
    "XXXXXXXXXXXXXXXXXXXXXXXX", "XXXXXXXXXXXXXXX.......XX", "XXXXX.*......XX.....*.XX",
    "XXXXX*.*.....XX....*..XX", "XXXXXXX*XXXXXXX.......XX", "XXXXXXX*XXXXXXXXXXXXXXXX",
    "X......*..*XXXXXXXXXXXXX", "X..........XXXXXXXXXXXXX", "X*****...**XX..........X",
    "X.*...***..XX..........X", "XXXXXXXXXXXXX**********X", "XXXXXXXXXXXXX*..*..*...X",
    "XXXXXXXXXXXXX*XXXXXXXXXX", "XXXXXXXXXXXXX*XXXXXXXXXX", "XXXXXXXXXXXXX*XXXXXXXXXX",
    "XXXXXXXXXXXXX*XXXXXXXXXX", "XXXXXXXXXXXXX*XXXXXXXXXX", "XXXXXHH*.....*.XXXXXXXXX",
    "XXXXXHH*..*....XXXXXXXXX", "XXXXX**..*.....XXXXXXXXX", "XXXXX..........XXXXXXXXX",
    "XXXXXXXXXXXXXXXXXXXXXXXX", "XXXXXXXXXXXXXXXXXXXXXXXX", "XXXXXXXXXXXXXXXXXXXXXXXX",
};
constexpr auto kCartooniaStars = std::to_array<Star>({
    {6, 2, 108},  {20, 2, 128}, {5, 3, 108},  {7, 3, 8},    {19, 3, 128}, {7, 4, 9},
    {7, 5, 9},    {7, 6, 10},   {10, 6, 31},  {1, 8, 16},   {2, 8, 16},   {3, 8, 16},
    {4, 8, 16},   {5, 8, 16},   {9, 8, 16},   {10, 8, 16},  {2, 9, 48},   {6, 9, 16},
    {7, 9, 16},   {8, 9, 16},   {13, 10, 11}, {14, 10, 11}, {15, 10, 11}, {16, 10, 11},
    {17, 10, 11}, {18, 10, 11}, {19, 10, 11}, {20, 10, 11}, {21, 10, 11}, {22, 10, 11},
    {13, 11, 8},  {16, 11, 59}, {19, 11, 76}, {13, 12, 9},  {13, 13, 9},  {13, 14, 9},
    {13, 15, 9},  {13, 16, 9},  {7, 17, 21},  {13, 17, 10}, {7, 18, 21},  {10, 18, 32},
    {5, 19, 21},  {6, 19, 21},  {9, 19, 47},
});

constexpr PlayGrid kZevader = BuildLayout(kZevaderPicture, kZevaderStars);
constexpr PlayGrid kVegatari = BuildLayout(kVegatariPicture, kVegatariStars);
constexpr PlayGrid kCartoonia = BuildLayout(kCartooniaPicture, kCartooniaStars);

struct LevelInfo {
    const PlayGrid* layout;
    const char* planet;
    // A path without an extension, which StartLevel passes to the board's LoadPicture.
    const char* picture;
    const char* title;
};

// Indexed by level - 1, so the entries must stay in level order; kLevelCount sets their number.
constexpr std::array<LevelInfo, kLevelCount> kLevels = {{
    {&kZevader, "Zevader", "Data/Gfx/Zevader", "01. Zevader"},
    {&kVegatari, "Vegatari", "Data/Gfx/Vegatari", "02. Vegatari"},
    {&kCartoonia, "Cartoonia", "Data/Gfx/Cartoonia", "03. Cartoonia"},
}};

// Both bounds are checked, so 0, negative and past-the-end levels give null.
const LevelInfo* FindLevel(int level) {
    return level >= 1 && level <= kLevelCount ? &kLevels[level - 1] : nullptr;
}

struct SwitchEntry {
    int level;
    int switchNumber;
    SwitchOpening opening;
};

// Level and switch number pick an opening. For example, level 1's switch 1 opens the vertical pair
// (16, 5) and (16, 6), both 'X' in that level's picture.
constexpr std::array<SwitchEntry, 4> kSwitchOpenings = {{
    {1, 1, {16, 5, true}},
    {2, 1, {13, 17, false}},
    {3, 1, {13, 3, false}},
    {3, 2, {11, 9, false}},
}};

} // namespace

// Every lookup goes through FindLevel, so all four agree on which levels exist.
const PlayGrid* LevelLayout(int level) {
    const LevelInfo* info = FindLevel(level);
    return info ? info->layout : nullptr;
}

const char* PlanetName(int level) {
    const LevelInfo* info = FindLevel(level);
    return info ? info->planet : nullptr;
}

const char* PlanetPicture(int level) {
    const LevelInfo* info = FindLevel(level);
    return info ? info->picture : nullptr;
}

const char* LevelTitle(int level) {
    const LevelInfo* info = FindLevel(level);
    return info ? info->title : nullptr;
}

// A linear search over four entries; the first match wins, and an unlisted level or switch gives
// nothing.
std::optional<SwitchOpening> FindSwitchOpening(int level, int switchNumber) {
    for (const SwitchEntry& entry : kSwitchOpenings) {
        if (entry.level == level && entry.switchNumber == switchNumber) return entry.opening;
    }
    return std::nullopt;
}
