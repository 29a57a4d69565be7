#include "platform/WindowSystem_internal.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <windows.h>

namespace Quilo::detail {
namespace {

HWND Handle(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) ||
        info.subsystem != SDL_SYSWM_WINDOWS)
        return nullptr;
    return info.info.win.window;
}

// A maximised or minimised window's normal rectangle is kept in work-area coordinates,
// which differ from the desktop's by a task bar on the left or at the top.
bool NormalCorner(HWND window, int& x, int& y) {
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    if (!GetWindowPlacement(window, &placement)) return false;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor))
        return false;
    x = placement.rcNormalPosition.left + monitor.rcWork.left - monitor.rcMonitor.left;
    y = placement.rcNormalPosition.top + monitor.rcWork.top - monitor.rcMonitor.top;
    return true;
}

} // namespace

bool SystemFrameCorner(SDL_Window* window, int& x, int& y) {
    const HWND handle = Handle(window);
    if (handle == nullptr) return false;
    if (IsIconic(handle) || IsZoomed(handle)) return NormalCorner(handle, x, y);
    RECT outer;
    if (!GetWindowRect(handle, &outer)) return false;
    x = outer.left;
    y = outer.top;
    return true;
}

bool MoveSystemFrameCorner(SDL_Window* window, int x, int y) {
    const HWND handle = Handle(window);
    if (handle == nullptr) return false;
    return SetWindowPos(handle, nullptr, x, y, 0, 0,
                        SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER) != 0;
}

} // namespace Quilo::detail
