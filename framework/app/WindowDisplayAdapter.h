// WindowDisplayAdapter: lets the display (graphics/DDInterface.h) present through the
// platform window. Borrows the window, which must outlive the adapter; failures are the
// window's and come back as false.
#pragma once

#include "graphics/DisplayWindow.h"
#include "platform/Window.h"

namespace Quilo {

class WindowDisplayAdapter : public DisplayWindow {
  public:
    explicit WindowDisplayAdapter(Window& window) : window_(window) {}

    bool GetDesktopSize(int& width, int& height) override;
    int GetDesktopBitsPerPixel() override;
    bool SetFullScreen(bool fullScreen) override;
    bool GetOutputSize(int& width, int& height) override;
    int GetRefreshRate() override { return window_.RefreshRate(); }
    GpuDevice* GetDevice() override { return &window_.Device(); }
    bool TakeRepaintRequest() override { return window_.TakeRepaintRequest(); }
    bool Present(const uint32_t* pixels, int width, int height, int pitch, const Rect& dest,
                 const std::vector<Rect>& changed) override;

  private:
    Window& window_;
    std::vector<WindowArea> changedAreas_;
};

} // namespace Quilo
