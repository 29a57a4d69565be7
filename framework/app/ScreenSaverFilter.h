// ScreenSaverFilter: in screensaver mode ("-screensaver") the program is the screensaver:
// every window message passes this filter first, and input ends the run. A mouse move to
// a new place counts; the first three counted moves are swallowed and the fourth closes.
// A button or key press, a lost activation or a close request closes at once. Plain
// state, no platform calls; the application posts the close.
#pragma once

#include "platform/WindowMessage.h"

namespace Quilo {

class ScreenSaverFilter {
  public:
    // What to do with a message: dispatch it, drop it, or drop it and end the run.
    enum class Verdict { Pass, Swallow, Close };

    // The pointer's place when the window opened; without it the first move sets it.
    void SetStartPosition(int x, int y);
    // Counts the message and says what to do with it.
    Verdict Filter(const WindowMessage& message);

  private:
    static constexpr int kMovesToClose = 4;
    bool hasPosition_ = false;
    int x_ = 0;
    int y_ = 0;
    int moves_ = 0;
};

} // namespace Quilo
