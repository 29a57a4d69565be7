// Sprites: the 768 x 288 sprite sheet of 24 x 9 cels of 32 x 32 pixels. Cel n sits at
// column n mod 24, row n div 24; tile codes are cel numbers, rows 4 to 8 hold the five
// creature kinds, and the panel, cursor, passcode and rocket cels fill the gaps the
// creature rows leave. Unused cels stay transparent.
#pragma once

#include "picture/Canvas.h"

namespace assetgen {

inline constexpr int kCelSize = 32;
inline constexpr int kSheetColumns = 24;
inline constexpr int kSheetRows = 9;

// Cel `cel` drawn alone on a transparent canvas of 32 * scale pixels square.
Canvas DrawCel(int cel, float scale = 1.0f);
Canvas MakeSpriteSheet();

} // namespace assetgen
