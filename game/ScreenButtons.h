// ScreenButtons: the hit tests of the front-end screens. A button is a rectangle tested
// against the board's last pointer position with strict bounds on all four sides (the
// edge itself is outside); the bottom-row buttons are 128 pixels wide in the band
// 691 < y < 735 with their hover mark at y = 652. A press is consumed only by a button:
// one made elsewhere stays pending in the board until it is released.
#pragma once

#include "game/GameState.h"

#include <cstdint>

class Board;

struct HitBox {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

constexpr bool StrictlyInside(const HitBox& box, int32_t x, int32_t y) {
    return box.left < x && x < box.right && box.top < y && y < box.bottom;
}

inline constexpr int32_t kButtonWidth = 128;
inline constexpr int32_t kBottomRowTop = 691;
inline constexpr int32_t kBottomRowBottom = 735;
inline constexpr int32_t kBottomRowMarkY = 652;

// A button of the bottom row: its left edge, where its hover mark goes and where it leads.
struct RowButton {
    int32_t left;
    int32_t markX;
    Screen target;
};

constexpr HitBox RowButtonBox(const RowButton& button) {
    return {button.left, kBottomRowTop, button.left + kButtonWidth, kBottomRowBottom};
}

// The centre button of the help, credits, options and end-of-game pages.
inline constexpr RowButton kBackToTitleButton = {448, 416, Screen::Title};

void ClearHoverMark();

// Shows the hover mark when the pointer is over the button; returns true when a pending
// left press is there too, after consuming it.
bool RowButtonPressed(Board& board, const RowButton& button);

// Whether the pointer is over the box with a pending left press; consumes the press.
bool BoxPressed(Board& board, const HitBox& box);
