// ScreenPixelsPerInch: the vertical resolution of the main screen in pixels per inch, as
// the video driver reports it, or 96 when there is no display or it reports nothing
// sensible. Safe to call before or without a window.
#pragma once

namespace Quilo {

inline constexpr int kDefaultPixelsPerInch = 96;

int ScreenPixelsPerInch();

} // namespace Quilo
