/*
 * Gives the platform layer the native window behind an SDL window. It can read and move the outer
 * frame's top-left corner, and it can put a window procedure in front of SDL's to answer some
 * system messages. StartSystemAnswers stores a pointer to the caller's SystemAnswers as a window
 * property and swaps in AnsweringHandler. StopSystemAnswers restores the saved procedure, so that
 * SystemAnswers object must live from one call to the other.
 */
#include "platform/WindowSystem_internal.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <windows.h>

namespace Quilo::detail {
namespace {

HWND Handle(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo needs the caller's SDL version filled in first.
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
    // With a 48-pixel task bar on the left, rcWork.left is 48 and rcMonitor.left 0, so a stored
    // left of 100 gives x = 148.
    x = placement.rcNormalPosition.left + monitor.rcWork.left - monitor.rcMonitor.left;
    y = placement.rcNormalPosition.top + monitor.rcWork.top - monitor.rcMonitor.top;
    return true;
}

constexpr wchar_t kAnswersProperty[] = L"Quilo.SystemAnswers";

// Sees the system's questions before SDL's own handler, which gets everything else.
LRESULT CALLBACK AnsweringHandler(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* answers = static_cast<SystemAnswers*>(GetPropW(window, kAnswersProperty));
    if (answers == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    switch (message) {
    case WM_ENABLE:
        // Zero wParam means disabled; the flag follows every change.
        answers->disabled = wParam == 0;
        break;
    case WM_QUERYOPEN:
        // Returning 0 keeps a minimised window from being restored while canRestore says no.
        if (answers->canRestore && !answers->canRestore()) return 0;
        break;
    case WM_SYSCHAR:
        if (answers->swallowSysChar && answers->swallowSysChar(int(wParam))) return 0;
        break;
    default:
        break;
    }
    // Every message not answered above goes on to the procedure that was in place before.
    return CallWindowProcW(reinterpret_cast<WNDPROC>(answers->previousHandler), window, message,
                           wParam, lParam);
}

} // namespace

bool SystemFrameCorner(SDL_Window* window, int& x, int& y) {
    const HWND handle = Handle(window);
    if (handle == nullptr) return false;
    // GetWindowRect would give the minimised or maximised rectangle, so the stored normal one is
    // used instead.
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

namespace Quilo::detail {

void StartSystemAnswers(SDL_Window* window, SystemAnswers& answers) {
    const HWND handle = Handle(window);
    // A second start on the same SystemAnswers is ignored, so previousHandler never ends up
    // pointing at AnsweringHandler itself.
    if (handle == nullptr || answers.previousHandler != nullptr) return;
    answers.disabled = !IsWindowEnabled(handle);
    answers.previousHandler = reinterpret_cast<void*>(GetWindowLongPtrW(handle, GWLP_WNDPROC));
    const auto handler = reinterpret_cast<LONG_PTR>(&AnsweringHandler);
    // Any failed step removes the property and clears previousHandler, so a later
    // StopSystemAnswers does nothing.
    if (answers.previousHandler == nullptr || !SetPropW(handle, kAnswersProperty, &answers) ||
        SetWindowLongPtrW(handle, GWLP_WNDPROC, handler) == 0) {
        RemovePropW(handle, kAnswersProperty);
        answers.previousHandler = nullptr;
    }
}

void StopSystemAnswers(SDL_Window* window, SystemAnswers& answers) {
    const HWND handle = Handle(window);
    if (handle == nullptr || answers.previousHandler == nullptr) return;
    SetWindowLongPtrW(handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(answers.previousHandler));
    RemovePropW(handle, kAnswersProperty);
    answers.previousHandler = nullptr;
}

} // namespace Quilo::detail
