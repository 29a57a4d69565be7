// Backdrops: the shared scenery of the front-end screens: a starry sky with nebulae,
// cartoon planets of the three worlds, and the row of bottom buttons whose plates sit
// exactly on the game's hit rectangles (128 x 44 at y 691).
#pragma once

#include "picture/Canvas.h"

#include <string>

namespace assetgen {

inline constexpr float kBottomRowTop = 691;
inline constexpr float kBottomRowHeight = 44;
inline constexpr float kButtonWidth = 128;

void StarrySky(Canvas& canvas, uint32_t seed);
// world 1 Zevader, 2 Vegatari, 3 Cartoonia.
void DrawPlanet(Canvas& canvas, int world, float cx, float cy, float r);
// A bottom-row button with its left edge at `left`.
void BottomButton(Canvas& canvas, float left, const std::string& label);
// A dark rounded panel that keeps text readable over the sky.
void TextPanel(Canvas& canvas, float x, float y, float w, float h);
// Big title text with the game's logo colours.
void TitleText(Canvas& canvas, const std::string& text, float cx, float baseline, float size);

} // namespace assetgen
