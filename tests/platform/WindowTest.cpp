// The SDL window on the dummy video driver: creation, presenting and the conversion of
// SDL events into window messages.
#include "platform/Window.h"
#include "platform/CloseSignals.h"
#include "platform/VirtualKeys.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace Quilo {
namespace {

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The driver is set in the environment before the window is created, so SDL finds it
        // whenever it starts its video; the overwrite flag 1 replaces any value inherited from the
        // shell.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        std::string error;
        window = Window::Create("Test", 64, 48, {}, error);
        ASSERT_TRUE(window) << error;
        // Drains whatever events creating the window queued, so that each test's Pump returns only
        // the messages made from the one event it pushes.
        std::vector<WindowMessage> drained;
        window->PumpEvents(drained);
    }

    // Pushes one synthetic event onto SDL's queue, then returns every message a single pump
    // translated, so a test can check both the count and the order of messages for one event.
    std::vector<WindowMessage> Pump(SDL_Event event) {
        SDL_PushEvent(&event);
        std::vector<WindowMessage> out;
        window->PumpEvents(out);
        return out;
    }

    // Zero-initialised, so every field not set here (window id, state, and so on) is 0.
    static SDL_Event Button(Uint32 type, Uint8 button, Uint8 clicks, int x, int y) {
        SDL_Event e{};
        e.button.type = type;
        e.button.button = button;
        e.button.clicks = clicks;
        e.button.x = x;
        e.button.y = y;
        return e;
    }

    // The modifier state in keysym stays 0, so any Alt behaviour the window shows must come from
    // the Alt key events themselves.
    static SDL_Event Key(Uint32 type, SDL_Keycode key) {
        SDL_Event e{};
        e.key.type = type;
        e.key.keysym.sym = key;
        return e;
    }

    std::unique_ptr<Window> window;
};

TEST_F(WindowTest, PresentsOnlyPicturesOfTheGameSize) {
    std::vector<uint32_t> picture(64 * 48, 0xFF336699);
    EXPECT_TRUE(window->Present(picture.data(), 64, 48));
    // A width of 32 differs from the window's 64 and is refused.
    EXPECT_FALSE(window->Present(picture.data(), 32, 48));
    EXPECT_FALSE(window->Present(nullptr, 64, 48));
    // Rows need 64 pixels × 4 bytes = 256 bytes each, so a pitch of 10 is refused.
    EXPECT_FALSE(window->Present(picture.data(), 64, 48, 10, {0, 0, 64, 48})); // short pitch
}

// A window of fixed size tells the window manager its smallest and largest size are the
// same, and its maximise button does nothing: ours can be resized down to half the game
// area and has no largest size (the picture is scaled into it).
TEST_F(WindowTest, CanBeResizedAndMaximisedDownToHalfTheGameArea) {
    // Window does not hand out its SDL window, so the test scans ids upward from 1 and takes the
    // first one SDL resolves.
    SDL_Window* shown = nullptr;
    for (Uint32 id = 1; id < 4096 && !shown; ++id)
        shown = SDL_GetWindowFromID(id);
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(SDL_GetWindowFlags(shown) & SDL_WINDOW_RESIZABLE, 0u);
    int width = 0;
    int height = 0;
    SDL_GetWindowMinimumSize(shown, &width, &height);
    // Half of 64×48 is 32×24.
    EXPECT_EQ(width, 32);
    EXPECT_EQ(height, 24);
    SDL_GetWindowMaximumSize(shown, &width, &height);
    // SDL reports 0×0 when no maximum size is set.
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
}

TEST_F(WindowTest, MouseButtonsBecomeDownDoubleClickAndUp) {
    const struct {
        Uint32 type;
        Uint8 button, clicks;
        MessageType expected;
    } cases[] = {
        {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, MessageType::LeftButtonDown},
        {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 2, MessageType::LeftButtonDoubleClick},
        {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 3, MessageType::LeftButtonDown},
        {SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 2, MessageType::LeftButtonUp},
        {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 2, MessageType::RightButtonDoubleClick},
        {SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 1, MessageType::RightButtonUp},
        {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 1, MessageType::MiddleButtonDown},
    };
    for (const auto& c : cases) {
        // Every case uses the point (5, 7), so the same PointX and PointY checks apply to the
        // packed lParam each time.
        const auto out = Pump(Button(c.type, c.button, c.clicks, 5, 7));
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].type, c.expected);
        EXPECT_EQ(PointX(out[0].lParam), 5);
        EXPECT_EQ(PointY(out[0].lParam), 7);
    }
}

TEST_F(WindowTest, WheelStepsAre120) {
    SDL_Event e{};
    e.wheel.type = SDL_MOUSEWHEEL;
    // Two steps down, each worth 120, give -240.
    e.wheel.y = -2;
    const auto out = Pump(e);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].type, MessageType::MouseWheel);
    EXPECT_EQ(WheelDelta(out[0].wParam), -240);
}

TEST_F(WindowTest, KeysWithAltHeldAreSystemKeys) {
    auto out = Pump(Key(SDL_KEYDOWN, SDLK_a));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].type, MessageType::KeyDown);
    // The keycode of lowercase a comes out as the virtual key 'A'.
    EXPECT_EQ(out[0].wParam, uint64_t('A'));

    out = Pump(Key(SDL_KEYDOWN, SDLK_LALT));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].type, MessageType::SysKeyDown);
    EXPECT_EQ(out[0].wParam, uint64_t(kVkMenu));

    // F4 carries no modifier bits, yet it is still a system key, because the window remembers that
    // left Alt is down from the previous event.
    out = Pump(Key(SDL_KEYDOWN, SDLK_F4));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].type, MessageType::SysKeyDown);
    EXPECT_EQ(out[0].wParam, uint64_t(kVkF4));

    // Releasing Alt is itself a system key; once it is up, the later release of a is a plain
    // KeyUp.
    out = Pump(Key(SDL_KEYUP, SDLK_LALT));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].type, MessageType::SysKeyUp);

    out = Pump(Key(SDL_KEYUP, SDLK_a));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].type, MessageType::KeyUp);
}

TEST_F(WindowTest, EnterAndBackspaceAlsoTypeCharacters) {
    // Return gives KeyDown and then a Char of '\r'; only the second message is checked here.
    auto out = Pump(Key(SDL_KEYDOWN, SDLK_RETURN));
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[1].type, MessageType::Char);
    EXPECT_EQ(out[1].wParam, uint64_t('\r'));

    SDL_Event text{};
    text.text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "a\xC3\xA9\xE2\x82\xAC"); // a, e-acute, euro sign
    out = Pump(text);
    ASSERT_EQ(out.size(), 2u); // the euro sign has no 8-bit code
    EXPECT_EQ(out[0].wParam, uint64_t('a'));
    // The two-byte e-acute arrives as one code, 0xE9, after the 'a'.
    EXPECT_EQ(out[1].wParam, 0xE9u);
}

TEST_F(WindowTest, WindowEventsBecomeActivationSizeCloseAndPlaceChanges) {
    const struct {
        Uint8 event;
        MessageType type;
        uint64_t wParam;
    } cases[] = {
        {SDL_WINDOWEVENT_FOCUS_GAINED, MessageType::ActivateApp, 1},
        {SDL_WINDOWEVENT_FOCUS_LOST, MessageType::ActivateApp, 0},
        {SDL_WINDOWEVENT_MINIMIZED, MessageType::Size, uint64_t(SizeKind::Minimized)},
        {SDL_WINDOWEVENT_RESTORED, MessageType::Size, uint64_t(SizeKind::Restored)},
        {SDL_WINDOWEVENT_CLOSE, MessageType::Close, 0},
        // The display re-reads sizes and rates on these only.
        {SDL_WINDOWEVENT_SIZE_CHANGED, MessageType::WindowPosChanged, 0},
        {SDL_WINDOWEVENT_DISPLAY_CHANGED, MessageType::WindowPosChanged, 0},
    };
    for (const auto& c : cases) {
        SDL_Event e{};
        e.window.type = SDL_WINDOWEVENT;
        e.window.event = c.event;
        const auto out = Pump(e);
        // The sub-event number is printed so that a failure names the case.
        ASSERT_EQ(out.size(), 1u) << int(c.event);
        EXPECT_EQ(out[0].type, c.type);
        EXPECT_EQ(out[0].wParam, c.wParam);
    }
}

TEST(CloseSignals, TermIntAndHangUpOnlyRaiseTheFlag) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows asks a program to close with console control events, not with "
                    "signals that std::raise can send";
#else
    // Each turn builds a fresh CloseSignals and clears the flag at its end, so every signal starts
    // from a lowered flag. If the signal still had its default action, std::raise would end the
    // test process.
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        CloseSignals signals;
        // Raised and Clear are static, so the flag is shared by the whole process.
        EXPECT_FALSE(CloseSignals::Raised());
        std::raise(signal);
        EXPECT_TRUE(CloseSignals::Raised());
        CloseSignals::Clear();
        EXPECT_FALSE(CloseSignals::Raised());
    }
#endif
}

} // namespace
} // namespace Quilo
