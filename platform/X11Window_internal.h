// What the window needs to ask the X server directly, beyond what SDL tells. Kept apart
// so Xlib's macros (None, Status, ...) stay out of the rest of the platform layer. On
// other window systems every answer is "not X".
#pragma once

#include "platform/IdleTime.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

struct SDL_Window;
struct _XDisplay;

namespace Quilo::detail {

// True when the window is on an X display where no window manager runs: nobody acts on a
// full-screen request there, while SDL already believes the window covers the display.
bool IsBareXDisplay(SDL_Window* window);

// The screensaver's settings and state and the user's idle time, from the X server's
// screensaver extension; false when the window is not on X or the server lacks it.
bool QueryXIdle(SDL_Window* window, IdleInfo& info);

// From now on, losing the connection to the X server of `window` no longer ends the
// process: XConnectionLost() turns true (on any thread) and the connection goes quiet.
void WatchXConnection(SDL_Window* window);
void WatchXDisplay(_XDisplay* display);
bool XConnectionLost();

struct BoxButton {
    int answer;
    std::string label;
    bool onReturn; // chosen by Return while it has the focus first
    bool onEscape; // chosen by Escape
};

// A modal message box on X, above `owner` (may be null), on a connection of its own.
// `keepWaiting` is asked about every 15 ms while the box waits; when it says no, or the X
// server goes away, the box closes with 0. Closing the box through the window manager
// answers `closeAnswer`. Nothing when the program does not run on X (no box was shown).
std::optional<int> ShowXMessageBox(SDL_Window* owner, const std::string& caption,
                                   const std::string& text, const std::vector<BoxButton>& buttons,
                                   int closeAnswer, const std::function<bool()>& keepWaiting);

} // namespace Quilo::detail
