// Levels: the three built-in level layouts with their planet names and pictures, the
// wall openings of their switches. Fixed tables compiled
// into the program; there are no level files. Queries for a level outside 1-3 return
// nothing (null or an empty optional).
#pragma once

#include "game/play/PlayState.h"

#include <optional>

constexpr int kLevelCount = 3;

// The tile codes of level 1-3 in PlayGrid order, or null for any other level.
const PlayGrid* LevelLayout(int level);
// "Zevader", "Vegatari", "Cartoonia", or null.
const char* PlanetName(int level);
// "Data/Gfx/Zevader" and so on, or null.
const char* PlanetPicture(int level);
// The level name shown during play, "01. Zevader" and so on, or null.
const char* LevelTitle(int level);

// The wall section a switch opens: a horizontal opening covers (column, row) and
// (column + 1, row), a vertical one (column, row) and (column, row + 1).
struct SwitchOpening {
    int column;
    int row;
    bool vertical;
};
// switchNumber is 1-4 (tile codes 47-50); nothing when the level has no opening for it.
std::optional<SwitchOpening> FindSwitchOpening(int level, int switchNumber);
