// What the window system does with the game's window beside SDL: where its frame lies, and
// the questions it asks the program directly instead of through the messages.
//
// The place the game keeps is the outer corner (the frame's), as a window manager places a
// new window on X. SDL's positions are the client area's, and on X the window manager puts
// the frame where SDL asked, so SDL's place less its border sizes is the answer there. On
// Windows SDL's place is the client area's both ways: a window made at the kept place would
// come up a title bar lower each start (and its place read back a title bar higher), so the
// frame is measured and moved there by the system's own calls.
//
// Windows also asks the window itself whether an Alt+key is a menu key (unanswered, it
// looks for a menu and beeps) and whether a minimised window may be restored, and tells it
// when it is disabled; X asks none of that.
#pragma once

#include <functional>

struct SDL_Window;

namespace Quilo::detail {

// The window's outer top-left corner on the desktop (its normal place while maximised or
// minimised); false where the system leaves that to SDL.
bool SystemFrameCorner(SDL_Window* window, int& x, int& y);

// Moves the window so that its outer top-left corner lies at (x, y), keeping its size;
// false where the system leaves that to SDL.
bool MoveSystemFrameCorner(SDL_Window* window, int x, int y);

// The program's answers, and what the system told; owned by the caller's window.
struct SystemAnswers {
    std::function<bool(int ch)> swallowSysChar; // unset: the system decides
    std::function<bool()> canRestore;           // unset: the system decides
    bool disabled = false;
    void* previousHandler = nullptr; // the system side's own
};

// From now until StopSystemAnswers, the system's questions about `window` go to `answers`
// (nothing where it asks none).
void StartSystemAnswers(SDL_Window* window, SystemAnswers& answers);
void StopSystemAnswers(SDL_Window* window, SystemAnswers& answers);

} // namespace Quilo::detail
