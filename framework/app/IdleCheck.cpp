/*
 * Decides once a second, from the window system's idle report, whether the game counts as idle. It
 * turns itself off for good the first time no report comes.
 */
#include "framework/app/IdleCheck.h"

#include <algorithm>
#include <cstdio>

namespace Quilo {

bool IdleCheck::Run(uint32_t now) {
    if (!available_) return false;
    // Unsigned subtraction keeps the spacing right across the tick wrap.
    if (ranOnce_ && now - lastRun_ < kCheckPeriodMs) return false;
    ranOnce_ = true;
    lastRun_ = now;
    IdleInfo info;
    if (!query_ || !query_(info)) {
        available_ = false;
        std::fprintf(stderr, "Idle check off: the window system tells no idle time\n");
        const bool wasIdle = idle_;
        // Dropping out of idle counts as a change, so the caller redraws.
        idle_ = false;
        return wasIdle;
    }
    if (!settingsRead_ || now - lastSettingsRead_ >= kSettingsPeriodMs) {
        settingsRead_ = true;
        lastSettingsRead_ = now;
        screenSaverEnabled_ = info.screenSaverEnabled && info.timeoutSeconds > 0;
        // A 60 s timeout gives 58000 ms, and a timeout of 2 s or less gives 1000 ms.
        thresholdMs_ = uint32_t(std::max(info.timeoutSeconds - 2, 1)) * 1000;
    }
    const bool wasIdle = idle_;
    if (!screenSaverEnabled_) {
        idle_ = false;
    } else if (idle_) {
        // Idle holds while the screensaver runs, even after fresh input.
        if (info.idleMs < thresholdMs_ && !info.screenSaverRunning) idle_ = false;
    } else if (info.idleMs > thresholdMs_) {
        idle_ = true;
    }
    return idle_ != wasIdle;
}

} // namespace Quilo
