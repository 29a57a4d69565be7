// CloseSignals: SIGINT, SIGTERM and SIGHUP ask the program to close, like the window's
// close button. While a CloseSignals object lives, those signals only raise a flag that the
// main loop polls with Raised(); the previous handlers come back on destruction.
// One object at a time per process (asserted).
#pragma once

namespace Quilo {

class CloseSignals {
  public:
    CloseSignals();
    ~CloseSignals();
    CloseSignals(const CloseSignals&) = delete;
    CloseSignals& operator=(const CloseSignals&) = delete;

    // True once a signal arrived; Clear() takes it back (after the close was queued).
    static bool Raised();
    static void Clear();
};

} // namespace Quilo
