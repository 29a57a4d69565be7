// The browser's side of platform/X11Window_internal.h: there is no X server, so a window is
// never on a bare X display and no connection can be lost; a page learns nothing of the
// user's idle time or a screensaver.
#include "platform/X11Window_internal.h"

namespace Quilo::detail {

bool IsBareXDisplay(SDL_Window*) {
    return false;
}

void WatchXConnection(SDL_Window*) {}

void WatchXDisplay(_XDisplay*) {}

bool XConnectionLost() {
    return false;
}

bool QueryXIdle(SDL_Window*, IdleInfo&) {
    return false;
}

} // namespace Quilo::detail
