// The Windows side of platform/X11Window_internal.h: there is no X server, so a window is
// never on a bare X display, no connection can be lost and message boxes are the system's
// own (through SDL); the idle time and screensaver settings come from the system (the last
// input's tick and the screensaver's parameters).
#include "platform/X11Window_internal.h"

#include <windows.h>

namespace Quilo::detail {

bool IsBareXDisplay(SDL_Window*) {
    return false;
}

void WatchXConnection(SDL_Window*) {}

void WatchXDisplay(_XDisplay*) {}

bool XConnectionLost() {
    return false;
}

std::optional<int> ShowXMessageBox(SDL_Window*, const std::string&, const std::string&,
                                   const std::vector<BoxButton>&, int,
                                   const std::function<bool()>&) {
    return std::nullopt;
}

bool QueryXIdle(SDL_Window*, IdleInfo& info) {
    LASTINPUTINFO lastInput{};
    lastInput.cbSize = sizeof lastInput;
    if (!GetLastInputInfo(&lastInput)) return false;
    // Both are 32-bit tick counts: the difference is right across their wrap-around.
    info.idleMs = GetTickCount() - lastInput.dwTime;
    BOOL active = FALSE;
    BOOL running = FALSE;
    UINT timeout = 0;
    SystemParametersInfoW(SPI_GETSCREENSAVEACTIVE, 0, &active, 0);
    SystemParametersInfoW(SPI_GETSCREENSAVETIMEOUT, 0, &timeout, 0);
    SystemParametersInfoW(SPI_GETSCREENSAVERRUNNING, 0, &running, 0);
    info.screenSaverEnabled = active && timeout > 0;
    info.timeoutSeconds = int(timeout);
    info.screenSaverRunning = running != FALSE;
    return true;
}

} // namespace Quilo::detail
