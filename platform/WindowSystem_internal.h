// What the window system does with the game's window beside SDL: where its frame lies.
//
// The place the game keeps is the outer corner (the frame's), as a window manager places a
// new window on X. SDL's positions are the client area's, and on X the window manager puts
// the frame where SDL asked, so SDL's place less its border sizes is the answer there. On
// Windows SDL's place is the client area's both ways: a window made at the kept place would
// come up a title bar lower each start (and its place read back a title bar higher), so the
// frame is measured and moved there by the system's own calls.
#pragma once

struct SDL_Window;

namespace Quilo::detail {

// The window's outer top-left corner on the desktop (its normal place while maximised or
// minimised); false where the system leaves that to SDL.
bool SystemFrameCorner(SDL_Window* window, int& x, int& y);

// Moves the window so that its outer top-left corner lies at (x, y), keeping its size;
// false where the system leaves that to SDL.
bool MoveSystemFrameCorner(SDL_Window* window, int x, int y);

} // namespace Quilo::detail
