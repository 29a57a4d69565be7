// FrontScreens: the per-tick logic of the screens outside play, each run by the board's
// Update while its screen is current. On its first tick (gameState.screenEntering) a
// screen performs its entry step: it loads its background, resets what it owns and marks
// the screen timer. The level map and play are run through game/play/Play.h instead.
#pragma once

#include <cstdint>

namespace Quilo {
class Graphics;
}
class Board;

// Publisher splash: loads every persistent picture and sound on its first tick, then
// shows for 500 more ticks.
void UpdatePublisherScreen(Board& board);
// Title menu: five bottom-row buttons and the title tune.
void UpdateTitleScreen(Board& board);
// What the title draws over its picture: why the game is silent, when it found no audio
// device.
void DrawTitleOverlay(Board& board, Quilo::Graphics& g);
// Options: difficulty, "Auto Game Continue" and the passcode keypad.
void UpdateOptionsScreen(Board& board);
// Text, keypad and entered digits of the options screen, over its background.
void DrawOptionsOverlay(Board& board, Quilo::Graphics& g);
void UpdateHelpScreen(Board& board);
void UpdateCreditsScreen(Board& board);
// End-of-game page: its one button leads to the quit screen.
void UpdateEndGameScreen(Board& board);
// Quit: stops and unloads every sound, releases every picture and both fonts, then shuts
// the application down, on its first tick only.
void UpdateQuitScreen(Board& board);

// The entry step shared by the screens with a plain background: loads `picture` into the
// board's background, clears screenEntering and marks the screen timer.
void EnterScreen(Board& board, const char* picture);

// White text in the selected font with a black shadow one pixel left and down, as every
// line the front end writes over its pictures.
void DrawShadowedText(Quilo::Graphics& g, const char* text, int32_t x, int32_t y);
