#include "platform/CloseSignals.h"

#include <atomic>
#include <cassert>
#include <windows.h>

namespace Quilo {
namespace {

// The console's Ctrl+C and Ctrl+Break, its window being closed, the user logging off and
// the system shutting down are Windows' close signals.
std::atomic<bool> gCloseRaised{false};
bool gInstalled = false;

BOOL WINAPI OnConsoleControl(DWORD event) {
    gCloseRaised = true;
    // For the last three the process ends as soon as this returns: give the main loop the
    // few seconds the system allows to save the settings and end by itself.
    if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT)
        Sleep(5000);
    return TRUE;
}

} // namespace

CloseSignals::CloseSignals() {
    assert(!gInstalled && "only one CloseSignals object at a time");
    gInstalled = true;
    gCloseRaised = false;
    SetConsoleCtrlHandler(OnConsoleControl, TRUE);
}

CloseSignals::~CloseSignals() {
    SetConsoleCtrlHandler(OnConsoleControl, FALSE);
    gInstalled = false;
}

bool CloseSignals::Raised() {
    return gCloseRaised;
}

void CloseSignals::Clear() {
    gCloseRaised = false;
}

} // namespace Quilo
