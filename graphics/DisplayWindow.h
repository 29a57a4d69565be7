// DisplayWindow: what the display needs of the platform window: the desktop size,
// switching between a window and desktop full screen, its refresh rate, its 3-D device
// and showing a finished 32-bit frame. The application adapts its platform window to this; tests
// fake it. All calls report failure by returning false and leave the window as it was.
#pragma once

#include "graphics/Rect.h"

#include <cstdint>
#include <vector>

namespace Quilo {

class GpuDevice;

class DisplayWindow {
  public:
    virtual ~DisplayWindow() = default;

    virtual bool GetDesktopSize(int& width, int& height) = 0;
    // The desktop's colour depth in bits per pixel; 0 when unknown.
    virtual int GetDesktopBitsPerPixel() { return 0; }
    // Full screen covers the desktop at its own resolution; windowed restores the window.
    virtual bool SetFullScreen(bool fullScreen) = 0;
    // The size in pixels of the area Present draws into.
    virtual bool GetOutputSize(int& width, int& height) = 0;
    // The refresh rate in Hz of the display the window is on now; 0 when unknown.
    virtual int GetRefreshRate() { return 0; }
    // The window's 3-D device; none when it has no renderer of its own.
    virtual GpuDevice* GetDevice() { return nullptr; }
    // Whether the window must be drawn again (shown, exposed, resized) since the last
    // present or the last call, for pictures shown through the device; clears it.
    virtual bool TakeRepaintRequest() { return true; }
    // Shows the width x height 0xAARRGGBB pixels (pitch bytes per row), scaled into
    // dest within the output area; the rest of the output is black. Only the `changed`
    // parts of the picture differ from the last one shown; with none, the same dest and
    // nothing of the window to repaint, nothing needs presenting.
    virtual bool Present(const uint32_t* pixels, int width, int height, int pitch, const Rect& dest,
                         const std::vector<Rect>& changed) = 0;
};

} // namespace Quilo
