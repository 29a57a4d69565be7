// Panel: the 290 x 768 status panel drawn at the right edge of the board during play,
// from x 734. It is transparent left of x 768, where the grid's last column lies; its art
// lines up with what the game draws and tests on it (all in board
// coordinates): the countdown text at baseline (870, 274) inside a frame; the tool row
// of five 32 x 32 icons at x 816, 848, 880, 912, 944, y 368 (up, down, left, right,
// eraser); four 96 x 32 buttons at x 846 with tops at y 448, 512, 576 and 640 (pause,
// sound, full screen, title), whose right 32 pixels hold a lamp or icon at x 906.
#pragma once

#include "picture/Canvas.h"

namespace assetgen {

inline constexpr int kPanelLeft = 734;
inline constexpr int kPanelWidth = 290;

Canvas MakeStatusPanel();

} // namespace assetgen
