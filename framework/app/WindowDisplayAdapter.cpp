/*
 * Passes the display's requests on to the platform window: desktop questions go to Window's static
 * functions, everything else to the borrowed window, and a size counts as found only when both
 * sides are positive.
 */
#include "framework/app/WindowDisplayAdapter.h"

#include <string>

namespace Quilo {

bool WindowDisplayAdapter::GetDesktopSize(int& width, int& height) {
    // The error text is dropped: a desktop that could not be measured shows up as a non-positive
    // size and false.
    std::string error;
    const WindowArea desktop = Window::DesktopBounds(error);
    width = desktop.width;
    height = desktop.height;
    return width > 0 && height > 0;
}

int WindowDisplayAdapter::GetDesktopBitsPerPixel() {
    std::string error;
    return Window::DesktopBitsPerPixel(error);
}

bool WindowDisplayAdapter::SetFullScreen(bool fullScreen) {
    return window_.SetFullscreen(fullScreen);
}

bool WindowDisplayAdapter::GetOutputSize(int& width, int& height) {
    window_.GetOutputSize(width, height);
    return width > 0 && height > 0;
}

bool WindowDisplayAdapter::Present(const uint32_t* pixels, int width, int height, int pitch,
                                   const Rect& dest, const std::vector<Rect>& changed) {
    // Reusing the member keeps its storage between frames; clearing it first passes on only this
    // frame's rectangles.
    changedAreas_.clear();
    for (const Rect& area : changed)
        changedAreas_.push_back({area.x, area.y, area.width, area.height});
    return window_.Present(pixels, width, height, pitch,
                           WindowArea{dest.x, dest.y, dest.width, dest.height}, changedAreas_);
}

} // namespace Quilo
