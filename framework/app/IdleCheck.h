// IdleCheck: decides when the game stops updating and drawing so that the system
// screensaver can start. The threshold is the screensaver's timeout less two seconds (at
// least one second), re-read every 10 s; the idle state is set once the last input is
// older than that, and cleared again once there was input within it and no screensaver
// runs, or at once when no screensaver is enabled. The caller feeds it what the window
// system tells (platform/IdleTime.h) at most once a second; where the window system
// tells nothing the check stays off. Times are the loop clock's millisecond ticks.
#pragma once

#include "platform/IdleTime.h"

#include <cstdint>
#include <functional>

namespace Quilo {

class IdleCheck {
  public:
    static constexpr uint32_t kCheckPeriodMs = 1000;
    static constexpr uint32_t kSettingsPeriodMs = 10000;

    // query fills the window system's answer; false when it has none.
    explicit IdleCheck(std::function<bool(IdleInfo&)> query) : query_(std::move(query)) {}

    // Runs the check when a second has passed since the last; returns whether the idle
    // state changed (cleared: everything must be drawn again).
    bool Run(uint32_t now);
    bool IsIdle() const { return idle_; }
    // False once the window system told nothing: the check is off for good.
    bool IsAvailable() const { return available_; }
    uint32_t ThresholdMs() const { return thresholdMs_; }

  private:
    std::function<bool(IdleInfo&)> query_;
    bool available_ = true;
    bool ranOnce_ = false;
    bool settingsRead_ = false;
    bool idle_ = false;
    bool screenSaverEnabled_ = false;
    uint32_t thresholdMs_ = 0;
    uint32_t lastRun_ = 0;
    uint32_t lastSettingsRead_ = 0;
};

} // namespace Quilo
