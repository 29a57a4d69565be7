// What the system does with the game's window by itself, beside SDL. In a browser the page
// owns the canvas's place and size: the canvas keeps the game's pixel size, the page scales
// it to fit, and full screen is the browser's full-screen API for the page's game area.
// SDL's own resizing and full-screen switch would size the canvas to the page or to the
// screen, and the game would be scaled twice (blurred) or drawn cropped and offset. On the
// desktops the window system and SDL do it all, and every answer here is "none".
#pragma once

#include <optional>

namespace Quilo::detail {

// True where the system sizes the window: it is made at the game's size and not resizable.
bool WindowSizedBySystem();

// Asks for full screen or leaves it: nothing where SDL's switch is the one to use, else
// whether the request was passed on (a browser grants it only during a click or a key, and
// a refusal comes later, leaving the window as it was).
std::optional<bool> SetSystemFullscreen(bool on);

// Nothing where SDL knows, else whether the window is shown full screen now (a player can
// leave the browser's full screen with Escape, which the game does not hear).
std::optional<bool> IsSystemFullscreen();

// True where a hidden window is a minimised one: a browser hides the page when its tab goes
// to the background or its window is minimised, and says nothing else. A desktop's window
// system says "minimised" itself.
bool HiddenMeansMinimized();

// True where the game's picture reaches the screen best without the 3-D device. A page
// shows it in a 2-D canvas (putImageData) for less than WebGL's upload and draw cost, whose
// synchronous calls, where the browser's WebGL is itself software (no GPU, or headless),
// held the page's main thread for most of each frame. The desktops let SDL choose.
bool PresentsWithoutGpu();

} // namespace Quilo::detail
