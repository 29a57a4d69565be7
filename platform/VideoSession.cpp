#include "platform/VideoSession.h"

#include "platform/X11Window_internal.h"

#include <SDL2/SDL.h>

namespace Quilo {

VideoSession::~VideoSession() {
    // Closing talks to the server: once it has gone, that would wait for ever.
    if (detail::XConnectionLost()) return;
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace Quilo
