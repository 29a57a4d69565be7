// Full screen on a real X server, as a player without a window manager gets it: the window
// must really cover the display and the picture must land whole and centred on it. Each
// case runs on a bare Xvfb of its own, where no other test's window can come up over the
// picture it reads back (one server for the whole suite: SDL keeps its connection between
// cases); skipped without Xvfb.
#include "../support/PrivateDisplay.h"
#include "platform/Window.h"

#include <gtest/gtest.h>

// Xlib's macros (None, Bool, ...) clash with names in the headers above: it comes last.
#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "../support/X11Readback.h"

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace Quilo {
namespace {

using testing::FindSdlWindow;
using testing::ShownPixels;

constexpr int kWidth = 320;
constexpr int kHeight = 240;

struct XSize {
    int width = 0;
    int height = 0;
};

// What the X server itself says of the window, not SDL's idea of it.
XSize RealSize(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {};
    XSync(info.info.x11.display, False);
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes)) return {};
    return {attributes.width, attributes.height};
}

// One pixel of the whole screen as shown (0xRRGGBB).
uint32_t ScreenPixel(SDL_Window* window, int x, int y) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info)) return 0xDEADBEEF;
    Display* display = info.info.x11.display;
    XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return 0xDEADBEEF;
    const uint32_t pixel = uint32_t(XGetPixel(image, 0, 0)) & 0xFFFFFF;
    XDestroyImage(image);
    return pixel;
}

void Settle(Window& window) {
    std::vector<WindowMessage> drained;
    for (int turn = 0; turn < 20; ++turn) {
        window.PumpEvents(drained);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

class X11Window : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!display->Ready()) GTEST_SKIP() << "needs Xvfb";
        setenv("SDL_VIDEODRIVER", "x11", 1);
        std::string error;
        window = Window::Create(kCaption, kWidth, kHeight, {}, error);
        if (!window) GTEST_SKIP() << error;
    }

    static constexpr const char* kCaption = "X11 window test";
    static void SetUpTestSuite() { display = std::make_unique<Quilo::testing::PrivateDisplay>(); }
    static void TearDownTestSuite() { display.reset(); }

    static inline std::unique_ptr<Quilo::testing::PrivateDisplay> display;
    std::unique_ptr<Window> window;
};

TEST_F(X11Window, FullScreenCoversTheDisplayAndCentresTheWholePicture) {
    SDL_Window* sdlWindow = FindSdlWindow(kCaption);
    ASSERT_NE(sdlWindow, nullptr);
    SDL_Rect bounds{};
    ASSERT_EQ(SDL_GetDisplayBounds(0, &bounds), 0);

    window->Show();
    ASSERT_TRUE(window->SetFullscreen(true));
    Settle(*window);
    EXPECT_TRUE(window->IsFullscreen());
    const XSize real = RealSize(sdlWindow);
    EXPECT_EQ(real.width, bounds.w);
    EXPECT_EQ(real.height, bounds.h);
    int outputWidth = 0;
    int outputHeight = 0;
    window->GetOutputSize(outputWidth, outputHeight);
    EXPECT_EQ(outputWidth, real.width) << "drawn for a size the window does not have";
    EXPECT_EQ(outputHeight, real.height);

    // Four coloured quarters: each must show in its own quarter of the fitted area, and
    // the bars around it stay black.
    std::vector<uint32_t> picture(size_t(kWidth) * kHeight);
    const uint32_t quarters[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00};
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            picture[size_t(y) * kWidth + x] =
                0xFF000000 | quarters[(y >= kHeight / 2) * 2 + (x >= kWidth / 2)];
    const WindowArea fitted = FitPicture(kWidth, kHeight, outputWidth, outputHeight);
    for (int frame = 0; frame < 3; ++frame) {
        ASSERT_TRUE(window->Present(picture.data(), kWidth, kHeight, kWidth * 4, fitted));
        Settle(*window);
    }
    for (int quarter = 0; quarter < 4; ++quarter) {
        const int x = bounds.x + fitted.x + fitted.width / 4 + (quarter % 2) * fitted.width / 2;
        const int y = bounds.y + fitted.y + fitted.height / 4 + (quarter / 2) * fitted.height / 2;
        EXPECT_EQ(ScreenPixel(sdlWindow, x, y), quarters[quarter]) << "quarter " << quarter;
    }
    // The picture's own corners are on screen, so it is whole.
    EXPECT_EQ(ScreenPixel(sdlWindow, bounds.x + fitted.x, bounds.y + fitted.y), quarters[0]);
    EXPECT_EQ(ScreenPixel(sdlWindow, bounds.x + fitted.x + fitted.width - 1,
                          bounds.y + fitted.y + fitted.height - 1),
              quarters[3]);
    if (fitted.y > 0) {
        EXPECT_EQ(ScreenPixel(sdlWindow, bounds.x + bounds.w / 2, bounds.y), 0u);
    }
    if (fitted.x > 0) {
        EXPECT_EQ(ScreenPixel(sdlWindow, bounds.x, bounds.y + bounds.h / 2), 0u);
    }

    ASSERT_TRUE(window->SetFullscreen(false));
    Settle(*window);
    EXPECT_FALSE(window->IsFullscreen());
    const XSize restored = RealSize(sdlWindow);
    EXPECT_EQ(restored.width, kWidth);
    EXPECT_EQ(restored.height, kHeight);
}

TEST_F(X11Window, ARefusedFullScreenLeavesTheWindowAsItWas) {
    Window::SimulateRefusedFullscreen(true);
    EXPECT_FALSE(window->SetFullscreen(true));
    Window::SimulateRefusedFullscreen(false);
    EXPECT_FALSE(window->IsFullscreen());
    int outputWidth = 0;
    int outputHeight = 0;
    window->GetOutputSize(outputWidth, outputHeight);
    EXPECT_EQ(outputWidth, kWidth);
    EXPECT_EQ(outputHeight, kHeight);
}

// Sending only the changed areas must show exactly what sending the whole picture shows.
TEST_F(X11Window, ChangedAreasAloneGiveTheWholePicture) {
    SDL_Window* sdlWindow = FindSdlWindow(kCaption);
    ASSERT_NE(sdlWindow, nullptr);
    window->Show();
    Settle(*window);
    std::vector<uint32_t> picture(size_t(kWidth) * kHeight);
    for (size_t i = 0; i < picture.size(); ++i)
        picture[i] = 0xFF000000 | uint32_t(i * 2654435761u >> 8);
    const WindowArea whole{0, 0, kWidth, kHeight};
    ASSERT_TRUE(window->Present(picture.data(), kWidth, kHeight, kWidth * 4, whole, {whole}));
    // Two areas change, one at the picture's edge; only they are sent.
    const std::vector<WindowArea> changed = {{10, 20, 33, 7}, {kWidth - 5, kHeight - 9, 5, 9}};
    for (const WindowArea& area : changed)
        for (int y = area.y; y < area.y + area.height; ++y)
            for (int x = area.x; x < area.x + area.width; ++x)
                picture[size_t(y) * kWidth + size_t(x)] = 0xFF102030u + uint32_t(x * y);
    ASSERT_TRUE(window->Present(picture.data(), kWidth, kHeight, kWidth * 4, whole, changed));
    // Nothing changed: nothing is presented, and the picture stays.
    ASSERT_TRUE(window->Present(picture.data(), kWidth, kHeight, kWidth * 4, whole, {}));
    Settle(*window);
    const std::vector<uint32_t> shown = ShownPixels(sdlWindow, kWidth, kHeight);
    ASSERT_EQ(shown.size(), picture.size());
    size_t differing = 0;
    for (size_t i = 0; i < shown.size(); ++i)
        differing += shown[i] != (picture[i] & 0xFFFFFF);
    EXPECT_EQ(differing, 0u);
}

} // namespace
} // namespace Quilo
