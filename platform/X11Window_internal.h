// What the window needs to ask the X server directly, beyond what SDL tells. Kept apart
// so Xlib's macros (None, Status, ...) stay out of the rest of the platform layer. On
// other window systems every answer is "not X".
#pragma once

#include "platform/IdleTime.h"

struct SDL_Window;

namespace Quilo::detail {

// True when the window is on an X display where no window manager runs: nobody acts on a
// full-screen request there, while SDL already believes the window covers the display.
bool IsBareXDisplay(SDL_Window* window);

// The screensaver's settings and state and the user's idle time, from the X server's
// screensaver extension; false when the window is not on X or the server lacks it.
bool QueryXIdle(SDL_Window* window, IdleInfo& info);

} // namespace Quilo::detail
