#include "platform/ScreenDpi.h"

#include <SDL.h>

namespace Quilo {

int ScreenPixelsPerInch() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return kDefaultPixelsPerInch;
    float vertical = 0;
    if (SDL_GetDisplayDPI(0, nullptr, nullptr, &vertical) != 0) return kDefaultPixelsPerInch;
    // Drivers without real figures report 0 or nonsense; keep to plausible screens.
    if (!(vertical >= 48 && vertical <= 600)) return kDefaultPixelsPerInch;
    return int(vertical + 0.5f);
}

} // namespace Quilo
