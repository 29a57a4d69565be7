// IdleTime: what the window system says about the user's idleness and its screensaver:
// whether a screensaver is enabled and after how many seconds without input it starts,
// whether it runs now, and how long ago the last input came. On X this comes from the
// server's screensaver settings and its screensaver extension, asked through the
// window's own display connection; other window systems (Wayland, SDL's dummy driver)
// and X servers without the extension tell nothing. Plain data.
#pragma once

#include <cstdint>

namespace Quilo {

struct IdleInfo {
    bool screenSaverEnabled = false;
    int timeoutSeconds = 0;
    bool screenSaverRunning = false;
    uint32_t idleMs = 0; // since the last input
};

} // namespace Quilo
