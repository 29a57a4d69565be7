// Art: the shared look of the game's pictures: the colours of the four Zubbo colours
// and the Kzubbo, the outline ink, and the drawing of creatures, colour symbols and
// the common button plates, used by the sprite sheet, the help page and the screens.
#pragma once

#include "picture/Pen.h"

#include <string>

namespace assetgen {

inline const Rgba kInk = Rgba::Hex(0x1B1530);

// Kind 1-4 are the colours red, blue, green, yellow; kind 5 the purple Kzubbo.
Rgba KindColour(int kind);

enum class Pose { Walk, Slide, Float };

// One creature in a 32 x 32 cel. dir: 1 up (seen from behind), 2 down, 3 left, 4 right.
// frame 0-3 steps the feet. Each colour has its own body shape and head marking, so the
// kinds are told apart without relying on hue.
void DrawZubbo(Canvas& canvas, const Pen& pen, int kind, int dir, int frame, Pose pose);

// The colour's symbol (1 circle, 2 square, 3 leaf, 4 star) centred at (cx, cy), size
// `r` in cel units; used on blocks, transporters and converters.
void DrawSymbol(Canvas& canvas, const Pen& pen, int kind, float cx, float cy, float r, Rgba fill);

// A rounded, bevelled button plate with a centred label (pixel coordinates).
void DrawButtonPlate(Canvas& canvas, float x, float y, float w, float h, const std::string& label,
                     float textSize, Rgba base);

} // namespace assetgen
