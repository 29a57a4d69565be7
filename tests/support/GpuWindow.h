// GpuWindow: a small real X11 window with SDL's OpenGL renderer (Mesa's software
// rasteriser when there is no GPU), for the tests that draw on the 3-D device. Skips the
// test when there is no X display or no OpenGL renderer. Use as a fixture member:
//     GpuWindow gpu; ... in SetUp: gpu.Open(); if (!gpu.window) return; (already skipped)
#pragma once

#include "platform/GpuDevice.h"
#include "platform/Window.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace Quilo::testing {

struct GpuWindow {
    std::unique_ptr<Window> window;

    // Returns false (having called GTEST_SKIP) when no device can be had.
    bool Open(int width = 64, int height = 48) {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) {
            Skip("no X display");
            return false;
        }
        setenv("SDL_VIDEODRIVER", "x11", 1);
        // The same device on every machine: OpenGL, in software when there is no GPU.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        std::string error;
        window = Window::Create("GPU test", width, height, {}, error);
        if (!window) {
            Skip(error);
            return false;
        }
        const std::string renderer = window->Device().Identity().renderer;
        if (renderer.rfind("opengl", 0) != 0) {
            window.reset();
            Skip("renderer " + renderer);
            return false;
        }
        return true;
    }
    GpuDevice& Device() { return window->Device(); }

  private:
    static void Skip(const std::string& why) { GTEST_SKIP() << why; }
};

} // namespace Quilo::testing
