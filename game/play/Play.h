// The entry points through which the board runs play and the level map.
#pragma once

namespace Quilo {
class Graphics;
}
class Board;

// The level map's per-tick logic (screen 5).
void UpdateSelectScreen(Board& board);
// Play's per-tick set-up and screen-mode step (screen 6).
void UpdatePlayScreen(Board& board);
// Advances the per-creature animation counters; the board calls it on every unpaused tick.
void AdvancePlayCounters();
// Advances and draws one frame of play; the board runs it from Draw on screen 6.
void PlayPass(Board& board, Quilo::Graphics& g);
