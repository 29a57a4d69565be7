// On the desktops the player sizes the window and SDL's full-screen switch is the system's;
// the browser build has its own (platform/web/).
#include "platform/SystemWindow_internal.h"

namespace Quilo::detail {

bool WindowSizedBySystem() {
    return false;
}

std::optional<bool> SetSystemFullscreen(bool) {
    return std::nullopt;
}

std::optional<bool> IsSystemFullscreen() {
    return std::nullopt;
}

bool HiddenMeansMinimized() {
    return false;
}

bool PresentsWithoutGpu() {
    return false;
}

} // namespace Quilo::detail
