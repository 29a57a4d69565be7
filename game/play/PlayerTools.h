// PlayerTools: the player's side of play. The grid cursor writes the selected arrow (or
// floor, for the eraser) into the cell under the pointer and turns arrows on a right
// click; the tool palette selects the tool; the four panel buttons pause, switch sound
// and full screen, and leave for the title. All input is the board's polled pointer
// state; a handled press clears its flag so one press acts once.
#pragma once

#include "game/play/PlayFrame.h"

#include <cstdint>

// Tool values: the code written into the grid.
constexpr int32_t kToolEraser = 0;

void GridCursor(PlayFrame& frame);
void ToolPalette(PlayFrame& frame);
void PanelButtons(PlayFrame& frame);
