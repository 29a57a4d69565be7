// X11Readback: what the X server shows of an SDL window, for the tests that check the
// presented picture itself rather than what the program meant to send. Include it after
// the program's own headers: Xlib's macros (None, Bool, ...) clash with names in them.
#pragma once

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Quilo::testing {

// The SDL window of this process with the caption, or nullptr.
inline SDL_Window* FindSdlWindow(const char* caption) {
    for (Uint32 id = 1; id < 64; ++id) {
        SDL_Window* window = SDL_GetWindowFromID(id);
        if (window && std::string(SDL_GetWindowTitle(window)) == caption) return window;
    }
    return nullptr;
}

// The window's own pixels from its top-left corner (0xRRGGBB, row by row); empty when the
// window is not an X window.
inline std::vector<uint32_t> ShownPixels(SDL_Window* window, int width, int height) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return {};
    Display* display = info.info.x11.display;
    XSync(display, False);
    XImage* image = XGetImage(display, info.info.x11.window, 0, 0, unsigned(width),
                              unsigned(height), AllPlanes, ZPixmap);
    if (!image) return {};
    std::vector<uint32_t> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back(uint32_t(XGetPixel(image, x, y)) & 0xFFFFFF);
    XDestroyImage(image);
    return pixels;
}

} // namespace Quilo::testing
