// CrashWindow: the "Fatal Error!" window that shows a crash report until the player
// presses "Close Now" or closes it. A crashed process is no place to drive a window, so
// the crash reporter starts the program afresh as "PROGRAM --crash-window" (or
// "--crash-window=noclipboard") with the report on its standard input and waits for that
// process to end; the fresh process shows the window: 400 x 300 at (64, 64), the report in
// a fixed-width font in a scrolling box, one "Close Now" button, and the report put on
// the clipboard (served while the window is open) unless told not to.
//
// Nothing is shown where nobody could see it (no display, or SDL's dummy or offscreen
// driver): the reporter leaves the report on standard error and the process ends at once.
#pragma once

#include <cstddef>
#include <string>

namespace Quilo {

// Crash-handler side: whether this program offers the window (it called
// ShowCrashWindowIfAsked) and a window could be seen now.
bool CrashWindowCanBeSeen();
// Crash-handler side: starts the window process with the report and waits until it has
// ended; false when it could not be started.
bool RunCrashWindowProcess(const char* report, size_t length, bool copyToClipboard);

// Program side, first thing in main: -1 when the arguments ask for no crash window, else
// the window is shown (from the report on standard input) and this returns the exit code.
int ShowCrashWindowIfAsked(int argc, char** argv);

// The window itself, in this process; false when it cannot be opened.
bool ShowCrashWindow(const std::string& report, bool copyToClipboard);

} // namespace Quilo
