// CrashWindow: the "Fatal Error!" window that shows a crash report until the player
// presses "Close Now" or closes it. A crashed process is no place to drive a window, so
// the crash reporter starts the program afresh as "PROGRAM --crash-window LINE" (or
// "--crash-window=noclipboard LINE") with the report on its standard input and waits for
// that process to end, or for a quit signal, which ends the window too. The fresh process
// shows the window: 400 x 300 at (64, 64), LINE (where the report was saved) above the
// report, the report in a fixed-width font in a scrolling box with long lines wrapped, one
// "Close Now" button, and the report put on the clipboard (served while the window is
// open) unless told not to. The window closes by itself when the crashed process is gone.
//
// The window draws with the system's faces ("Courier New" for the report, "Tahoma" for the
// rest). Where the system lacks them, it draws with the program's own bitmap font (a
// descriptor read through the file layer, from main.pak or loose files in the folder the
// crashed program was in), so that its text, report and button label always show.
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
// ended or a quit signal came (QuitRequestedDuringCrash); false when it could not be
// started.
bool RunCrashWindowProcess(const char* report, size_t length, const char* savedLine,
                           bool copyToClipboard);

// Program side, first thing in main: -1 when the arguments ask for no crash window, else
// the window is shown (from the report on standard input) and this returns the exit code.
// `ownFont` names the program's font descriptor for where the system's faces are missing
// ("" for none).
int ShowCrashWindowIfAsked(int argc, char** argv, const std::string& ownFont = {});

// The window itself, in this process; false when it cannot be opened.
bool ShowCrashWindow(const std::string& report, const std::string& savedLine, bool copyToClipboard,
                     const std::string& ownFont = {});

} // namespace Quilo
