/*
 * Tells whether the window is on an X display with no window manager. It asks SDL for the window's
 * X connection, then reads the root window's _NET_SUPPORTING_WM_CHECK property.
 */
#include "platform/X11Window_internal.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace Quilo::detail {

bool IsBareXDisplay(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    Display* display = info.info.x11.display;
    // A running window manager announces itself on the root window.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    // The atom is looked up without being created: if no client ever named it, no manager can have
    // announced itself.
    if (check == None) return true;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* value = nullptr;
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                          XA_WINDOW, &type, &format, &count, &remaining, &value);
    // Only a readable property holding exactly one window id counts as an announcement.
    const bool announced = status == Success && type == XA_WINDOW && count == 1;
    if (value) XFree(value);
    return !announced;
}

} // namespace Quilo::detail
