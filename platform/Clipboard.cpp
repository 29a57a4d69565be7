/*
 * Sets clipboard text only while SDL's video subsystem is initialised, otherwise failing.
 */
#include "platform/Clipboard.h"

#include <SDL2/SDL.h>

namespace Quilo {

bool SetClipboardText(const std::string& text) {
    return SDL_WasInit(SDL_INIT_VIDEO) && SDL_SetClipboardText(text.c_str()) == 0;
}

} // namespace Quilo
