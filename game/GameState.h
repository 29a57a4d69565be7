// GameState: the one global record of the game. It holds which screen runs, the options,
// the level, the hover mark, the level map marker and the passcode entry; play's fields
// come from its base PlayState, so play code and the front end read one record. Plain
// data: the board and play change it on the main thread only, without locks.
#pragma once

#include "game/Passcodes.h"
#include "game/play/PlayState.h"

#include <cstdint>

// The board's screens, in the numbers the screen field stores.
enum class Screen : int32_t {
    Publisher = 0,
    Title = 1,
    Options = 2,
    Help = 3,
    Credits = 4,
    Select = 5,
    Play = 6,
    EndGame = 7,
    Quit = 8,
};

// Difficulty pairs: ticks per countdown step and the countdown bonus of a clock tile.
inline constexpr int32_t kNormalCountdownInterval = 130;
inline constexpr int32_t kNormalClockBonus = 30;
inline constexpr int32_t kHarderCountdownInterval = 125;
inline constexpr int32_t kHarderClockBonus = 25;

struct GameState : PlayState {
    Screen screen = Screen::Publisher;
    // The current screen has not yet run its entry step.
    bool screenEntering = true;
    // Hover mark (the oval under the button the pointer is on).
    int32_t hoverX = 0;
    int32_t hoverY = 0;
    bool hoverShown = false;
    // Current level, 1-based.
    int32_t level = 1;
    bool autoContinue = true;
    int32_t countdownInterval = kNormalCountdownInterval;
    int32_t clockBonus = kNormalClockBonus;
    // Every sound call is made only while this is set (the splash sets it).
    bool soundOn = false;
    bool fullScreen = false;
    // Play is paused; no board timer advances.
    bool paused = false;
    // The title tune has been started and not stopped.
    bool titleMusicOn = false;
    // Ring marker on the level map.
    int32_t markerX = 0;
    int32_t markerY = 0;
    bool markerBlink = false;
    // Digits typed on the options screen, 0 = empty slot.
    Passcode passcodeDigits = {};
    // Ticks left of the options screen's "wrong code" answer to a full entry that matched
    // no code; the entry is emptied when it runs out.
    int32_t wrongCodeTicks = 0;
};

extern GameState gameState;

// Leaves the current screen: the next tick runs `next`'s entry step.
inline void SwitchScreen(Screen next) {
    gameState.screenEntering = true;
    gameState.screen = next;
}
