#include "platform/X11Window_internal.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

#include <atomic>
#include <cstdio>

namespace Quilo::detail {
namespace {

std::atomic<bool> gConnectionLost{false};

// Xlib ends the process when the server goes away unless told otherwise; from here on
// the connection does nothing, and the program quits in order.
extern "C" void OnConnectionLost(Display*, void*) {
    gConnectionLost.store(true);
}

// Any connection to the server may be the first to notice (SDL keeps a second one, a
// message box has its own): each is told at once not to end the process either.
extern "C" int OnIOError(Display* display) {
    XSetIOErrorExitHandler(display, OnConnectionLost, nullptr);
    if (!gConnectionLost.load())
        std::fprintf(stderr, "The display's server went away (%s)\n", DisplayString(display));
    return 0;
}

} // namespace

void WatchXDisplay(Display* display) {
    XSetIOErrorExitHandler(display, OnConnectionLost, nullptr);
    XSetIOErrorHandler(OnIOError);
}

void WatchXConnection(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    WatchXDisplay(info.info.x11.display);
}

bool XConnectionLost() {
    return gConnectionLost.load();
}

bool IsBareXDisplay(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    Display* display = info.info.x11.display;
    // A running window manager announces itself on the root window.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return true;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* value = nullptr;
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                          XA_WINDOW, &type, &format, &count, &remaining, &value);
    const bool announced = status == Success && type == XA_WINDOW && count == 1;
    if (value) XFree(value);
    return !announced;
}

bool QueryXIdle(SDL_Window* window, IdleInfo& info) {
    SDL_SysWMinfo wm;
    SDL_VERSION(&wm.version);
    if (!SDL_GetWindowWMInfo(window, &wm) || wm.subsystem != SDL_SYSWM_X11) return false;
    Display* display = wm.info.x11.display;
    int eventBase = 0;
    int errorBase = 0;
    if (!XScreenSaverQueryExtension(display, &eventBase, &errorBase)) return false;
    XScreenSaverInfo* saver = XScreenSaverAllocInfo();
    if (!saver) return false;
    const bool known = XScreenSaverQueryInfo(display, DefaultRootWindow(display), saver) != 0;
    int timeout = 0;
    int interval = 0;
    int preferBlanking = 0;
    int allowExposures = 0;
    XGetScreenSaver(display, &timeout, &interval, &preferBlanking, &allowExposures);
    if (known) {
        info.idleMs = uint32_t(saver->idle);
        info.screenSaverRunning = saver->state == ScreenSaverOn;
        info.timeoutSeconds = timeout;
        info.screenSaverEnabled = timeout > 0 && saver->state != ScreenSaverDisabled;
    }
    XFree(saver);
    return known;
}

} // namespace Quilo::detail
