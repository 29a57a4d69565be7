// SdlKeys: SDL key codes to our virtual key codes (platform/VirtualKeys.h). Internal to
// the window layer and its tests. Keys without a code map to 0 and are not reported.
#pragma once

#include <SDL2/SDL_keycode.h>

namespace Quilo::detail {

int VirtualKeyFromSdl(SDL_Keycode key);

} // namespace Quilo::detail
