// On X the window manager places a window by its frame's corner where SDL asks: SDL's
// place less its border sizes is the frame's (platform/Window.cpp). X asks the program
// nothing beside the events SDL turns into messages.
#include "platform/WindowSystem_internal.h"

namespace Quilo::detail {

bool SystemFrameCorner(SDL_Window*, int&, int&) {
    return false;
}

bool MoveSystemFrameCorner(SDL_Window*, int, int) {
    return false;
}

void StartSystemAnswers(SDL_Window*, SystemAnswers&) {}

void StopSystemAnswers(SDL_Window*, SystemAnswers&) {}

} // namespace Quilo::detail
