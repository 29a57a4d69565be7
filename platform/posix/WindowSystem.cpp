// On X the window manager places a window by its frame's corner where SDL asks: SDL's
// place less its border sizes is the frame's (platform/Window.cpp).
#include "platform/WindowSystem_internal.h"

namespace Quilo::detail {

bool SystemFrameCorner(SDL_Window*, int&, int&) {
    return false;
}

bool MoveSystemFrameCorner(SDL_Window*, int, int) {
    return false;
}

} // namespace Quilo::detail
