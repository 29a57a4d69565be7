// Planets: the three level backgrounds (1024 x 768). Walls are drawn exactly on the
// cells the level's layout marks as wall and floor on every other cell, so what the
// player sees blocking is what blocks; each planet has its own surfaces. Everything
// right of the 24 x 24 grid is wall (the status panel covers it). A dim plaque on the
// top-left wall (rows 0 and 1 are wall in every level) sits behind the level name.
#pragma once

#include "picture/Canvas.h"

namespace assetgen {

inline constexpr int kScreenWidth = 1024;
inline constexpr int kScreenHeight = 768;

// level 1 "Zevader", 2 "Vegatari", 3 "Cartoonia".
Canvas MakePlanet(int level);

// True where the background of `level` shows wall at pixel (x, y).
bool IsWallPixel(int level, int x, int y);

} // namespace assetgen
