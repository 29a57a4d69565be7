// BoardTimer: one of the board's twelve tick counters. The board advances `now` once per
// unpaused tick; a screen or play feature marks the timer (mark = now) when something
// starts and measures it (elapsed = now - mark) to see how many ticks have passed since.
// Plain data, no failure modes.
#pragma once

#include <cstdint>

struct BoardTimer {
    int32_t elapsed = 0;
    int32_t now = 0;
    int32_t mark = 0;

    void Mark() { mark = now; }
    // Stores and returns the ticks since the last mark.
    int32_t Measure() {
        elapsed = now - mark;
        return elapsed;
    }
};

// Timer 0 times the front-end screens, timer 1 the level map's marker blink; play owns
// the rest (timers 2 to 11), all marked when a level starts.
inline constexpr int kBoardTimerCount = 12;
inline constexpr int kScreenTimer = 0;
inline constexpr int kMarkerBlinkTimer = 1;
inline constexpr int kFirstPlayTimer = 2;
