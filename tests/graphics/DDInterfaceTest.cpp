/*
 * Tests DDInterface against FakeWindow, a DisplayWindow whose answers come from public fields and
 * which keeps the last frame it was given. Each test builds a display for a small picture and
 * calls InitDisplay, windowed or full screen. It then checks the result code and error text, where
 * the picture is placed, the diagnostics written to stderr, the refresh rate, which areas Redraw
 * sends and how window points move the cursor. Redraw fails while InitDisplay has not succeeded.
 * The display picks up a changed window size or rate when FollowWindow is called, not on Redraw.
 */
#include "DrawTestSupport.h"

#include "graphics/DDInterface.h"
#include "graphics/DisplayWindow.h"
#include "platform/Diagnostics.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Quilo {
namespace {

using test::FilledImage;
using test::PixelsOf;

// The display's sizes are diagnostics: printed only while one of these is alive.
struct DiagnosticsAsked {
    DiagnosticsAsked() { SetDiagnosticsWanted(true); }
    ~DiagnosticsAsked() { SetDiagnosticsWanted(false); }
};

// Answers come from the public fields, so each case can make one step of InitDisplay or Redraw
// fail. Present keeps a copy of the frame, its changed areas and its destination for the checks.
class FakeWindow : public DisplayWindow {
  public:
    // The desktop size is fixed at 1920 x 1080. Only hasDesktop decides whether the query
    // succeeds, which is how the DDCreateFail case is made.
    bool GetDesktopSize(int& width, int& height) override {
        width = 1920;
        height = 1080;
        return hasDesktop;
    }
    int GetDesktopBitsPerPixel() override { return desktopBits; }
    // A refused mode change leaves fullScreen untouched, which lets the shallow-desktop test see
    // that nothing was changed.
    bool SetFullScreen(bool on) override {
        if (!acceptsModes) return false;
        fullScreen = on;
        return true;
    }
    // Windowed output is 8 x 4, the size of the pictures most tests use, so a windowed picture is
    // placed unscaled at {0, 0, 8, 4}.
    bool GetOutputSize(int& width, int& height) override {
        width = fullScreen ? fullWidth : 8;
        height = fullScreen ? fullHeight : 4;
        return true;
    }
    int GetRefreshRate() override { return refreshRate; }
    bool Present(const uint32_t* pixels, int width, int height, int pitch, const Rect& dest,
                 const std::vector<Rect>& changedAreas) override {
        changed = changedAreas;
        // The copy takes height * pitch / 4 pixels, so pitch counts bytes of 4-byte pixels. The
        // tests index shown as y * 8 + x, which assumes rows of exactly 8 pixels.
        shown.assign(pixels, pixels + size_t(height) * size_t(pitch) / 4);
        shownWidth = width;
        lastDest = dest;
        // Returning acceptsFrames lets a test make Redraw fail after a good init.
        return acceptsFrames;
    }

    bool hasDesktop = true;
    int desktopBits = 32;
    bool acceptsModes = true;
    bool acceptsFrames = true;
    bool fullScreen = false;
    // What full screen really gave; a bare X server may leave the window small.
    int fullWidth = 1920;
    int fullHeight = 1080;
    // Zero means no rate is reported; the refresh-rate test expects the display to use 60 then.
    int refreshRate = 0;
    std::vector<uint32_t> shown;
    std::vector<Rect> changed;
    int shownWidth = 0;
    Rect lastDest;
};

// Codes 0 to 6 have names; 7 and -1 lie outside that range and read as RESULT_UNKNOWN.
TEST(DDInterfaceResults, NamesOfTheResultCodes) {
    EXPECT_STREQ(DisplayResultName(0), "RESULT_OK");
    EXPECT_STREQ(DisplayResultName(3), "RESULT_SURFACE_FAIL");
    EXPECT_STREQ(DisplayResultName(6), "RESULT_INVALID_COLORDEPTH");
    EXPECT_STREQ(DisplayResultName(7), "RESULT_UNKNOWN");
    EXPECT_STREQ(DisplayResultName(-1), "RESULT_UNKNOWN");
}

TEST(DDInterfaceInit, FailingStepsGiveTheirCodesAndTexts) {
    struct Case {
        bool hasDesktop;
        int desktopBits;
        bool acceptsModes, windowed;
        DisplayResult expected;
        const char* error;
    };
    // Each row breaks one step. A missing desktop fails first. A refused mode gives DispChangeFail
    // full screen but ExclusiveFail windowed. An 8-bit desktop fails the windowed depth check. The
    // error text names the step, the mode and the reason.
    const Case cases[] = {
        {false, 32, true, true, DisplayResult::DDCreateFail, "GetDesktopSize: no display"},
        {true, 32, false, false, DisplayResult::DispChangeFail,
         "SetDisplayMode FullScreen: the window refused the mode"},
        {true, 32, false, true, DisplayResult::ExclusiveFail,
         "SetCooperativeLevel Windowed: the window refused the mode"},
        {true, 8, true, true, DisplayResult::InvalidColorDepth,
         "GetDisplayMode Windowed: the desktop has 8 bits per pixel"},
    };
    for (const Case& c : cases) {
        FakeWindow window;
        window.hasDesktop = c.hasDesktop;
        window.desktopBits = c.desktopBits;
        window.acceptsModes = c.acceptsModes;
        DDInterface display(8, 4);
        EXPECT_EQ(display.InitDisplay(window, c.windowed), c.expected) << c.error;
        EXPECT_EQ(display.GetLastError(), c.error);
        // A failed init leaves the display not ready, so Redraw returns false.
        EXPECT_FALSE(display.Redraw()) << "not ready";
    }
}

// Only a window shares the desktop's depth; full screen, or a depth the system does not
// tell, draws as usual.
TEST(DDInterfaceInit, ADesktopTooShallowRefusesOnlyAWindow) {
    // Depth 14 is refused and 15 accepted. A depth of 0 means the system gave none and is
    // accepted. An 8-bit desktop does not stop full screen.
    const struct {
        int desktopBits;
        bool windowed;
        DisplayResult expected;
    } cases[] = {
        {14, true, DisplayResult::InvalidColorDepth},
        {15, true, DisplayResult::Ok},
        {16, true, DisplayResult::Ok},
        {0, true, DisplayResult::Ok},
        {8, false, DisplayResult::Ok},
    };
    for (const auto& c : cases) {
        FakeWindow window;
        window.desktopBits = c.desktopBits;
        window.fullScreen = c.windowed; // a refused window must stay as it was
        DDInterface display(8, 4);
        EXPECT_EQ(display.InitDisplay(window, c.windowed), c.expected)
            << c.desktopBits << " bits, windowed " << c.windowed;
        if (c.expected != DisplayResult::Ok) {
            EXPECT_TRUE(window.fullScreen) << "the window was left as it was";
            EXPECT_FALSE(display.IsInitialised());
        }
    }
}

TEST(DDInterfaceInit, FillsTheLayoutAndPlacesThePicture) {
    FakeWindow window;
    DDInterface display(8, 4);
    EXPECT_FALSE(display.IsFilled());
    ASSERT_EQ(display.InitDisplay(window, true), DisplayResult::Ok);
    // After init, the display compares equal to kNativeArgb8888 when viewed as its NativeDisplay
    // base.
    EXPECT_EQ(static_cast<const NativeDisplay&>(display), kNativeArgb8888);
    // Windowed, the 8 x 4 picture fills the 8 x 4 window one to one.
    EXPECT_EQ(display.GetPresentationRect(), (Rect{0, 0, 8, 4}));
    ASSERT_EQ(display.InitDisplay(window, false), DisplayResult::Ok);
    // 2:1 on 16:9 fills the width (1920 x 960) and is centred vertically.
    EXPECT_EQ(display.GetPresentationRect(), (Rect{0, 60, 1920, 960}));
}

// A window shows the picture in the shape it was given, fitted and centred in the window
// as full screen fits the picture's own; full screen keeps the picture's own shape.
TEST(DDInterfaceInit, AWindowShowsThePictureInTheWindowedAspect) {
    // For 4:1 in the 8 x 4 window, the picture is 8 wide and 8 / 4 = 2 high, centred at y (4 - 2)
    // / 2 = 1, and a 4-high picture in that shape is 16 wide. For 1:1 it is 4 x 4 at x 2. 6:3
    // reduces to 2:1, and 0:3 falls back to the picture's own 2:1. Full screen ignores the shape
    // for placement but still reports width 16.
    const struct {
        const char* what;
        bool windowed;
        int aspectWidth, aspectHeight;
        Rect shown;
        int windowWidth; // for the picture's height in that shape
        const char* logged;
    } cases[] = {
        {"its own shape", true, 0, 0, {0, 0, 8, 4}, 8, "[ 2: 1]"},
        {"a wider shape", true, 4, 1, {0, 1, 8, 2}, 16, "[ 4: 1]"},
        {"a narrower shape", true, 1, 1, {2, 0, 4, 4}, 4, "[ 1: 1]"},
        {"an equal ratio", true, 6, 3, {0, 0, 8, 4}, 8, "[ 2: 1]"},
        {"a shape without width", true, 0, 3, {0, 0, 8, 4}, 8, "[ 2: 1]"},
        {"full screen", false, 4, 1, {0, 60, 1920, 960}, 16, "[ 2: 1]"},
    };
    for (const auto& c : cases) {
        FakeWindow window;
        DDInterface display(8, 4);
        display.SetWindowedAspect(c.aspectWidth, c.aspectHeight);
        const DiagnosticsAsked asked;
        ::testing::internal::CaptureStderr();
        ASSERT_EQ(display.InitDisplay(window, c.windowed), DisplayResult::Ok) << c.what;
        const std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(display.GetPresentationRect(), c.shown) << c.what;
        EXPECT_EQ(display.WindowedAspectWidth(), c.windowWidth) << c.what;
        // The aspect line is logged with the ratio reduced and each term padded to two places.
        EXPECT_NE(log.find(std::string("Hack aspect is                   ") + c.logged),
                  std::string::npos)
            << c.what << ":\n"
            << log;
        // The window has not changed, so following it keeps the same placement.
        display.FollowWindow();
        EXPECT_EQ(display.GetPresentationRect(), c.shown) << c.what << ", followed";
    }
}

TEST(DDInterfaceInit, ThePictureFollowsTheSizeTheWindowReallyHas) {
    FakeWindow window;
    window.fullWidth = 8;
    window.fullHeight = 4;
    DDInterface display(8, 4);
    const DiagnosticsAsked asked;
    ::testing::internal::CaptureStderr();
    ASSERT_EQ(display.InitDisplay(window, false), DisplayResult::Ok);
    std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("Hack aspect is                   [ 2: 1]\n"), std::string::npos) << log;
    // Not yet full screen: its size is not known, and no stale size is logged for it.
    EXPECT_EQ(log.find("Display is"), std::string::npos) << log;
    // Full screen came out at only 8 x 4, so the picture sits unscaled.
    EXPECT_EQ(display.GetPresentationRect(), (Rect{0, 0, 8, 4}));
    // A window manager grows the window later: once told, the picture is placed for the
    // new size, and that size is logged, once.
    window.fullWidth = 1280;
    window.fullHeight = 1024;
    // Redraw reuses the stored placement rather than asking the window, so the new size is not yet
    // in use.
    ASSERT_TRUE(display.Redraw());
    EXPECT_EQ(window.lastDest, (Rect{0, 0, 8, 4})) << "no size query per frame";
    ::testing::internal::CaptureStderr();
    // Called twice, the size is logged once; a second FollowWindow with no change writes nothing.
    display.FollowWindow();
    display.FollowWindow();
    log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(log, "Display is           1280 x 1024 [ 5: 4]\n");
    ASSERT_TRUE(display.Redraw());
    // 1280 / 2 = 640 high, centred at (1024 - 640) / 2 = 192. 1280 x 1024 divided by 256 is the
    // 5:4 logged above.
    EXPECT_EQ(display.GetPresentationRect(), (Rect{0, 192, 1280, 640}));
    EXPECT_EQ(window.lastDest, display.GetPresentationRect());
}

TEST(DDInterfaceInit, LogsTheSizeTheDisplayHasWhenAsked) {
    const struct {
        bool windowed;
        const char* line;
    } cases[] = {
        {true, "Window is               8 x    4 [ 2: 1]\n"},
        {false, "Display is           1920 x 1080 [16: 9]\n"},
    };
    for (const auto& c : cases) {
        FakeWindow window;
        DDInterface display(8, 4);
        ::testing::internal::CaptureStderr();
        ASSERT_EQ(display.InitDisplay(window, c.windowed), DisplayResult::Ok);
        // With diagnostics not asked for, a successful init writes nothing to stderr.
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "unasked: " << c.line;
        const DiagnosticsAsked asked;
        ::testing::internal::CaptureStderr();
        ASSERT_EQ(display.InitDisplay(window, c.windowed), DisplayResult::Ok);
        const std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find(c.line), std::string::npos) << log;
        ::testing::internal::CaptureStderr();
        display.FollowWindow();
        // Once init has logged the size, following an unchanged window logs nothing more.
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << c.line;
    }
}

TEST(DDInterfaceInit, RefreshRateIsTheDisplaysOwn) {
    struct Case {
        int reported, rate, period;
    };
    // The period is 1000 ms divided by the rate, truncated: 1000 / 60 = 16, 1000 / 75 = 13, 1000 /
    // 144 = 6. A reported 0 becomes 60.
    const Case cases[] = {{0, 60, 16}, {60, 60, 16}, {75, 75, 13}, {144, 144, 6}};
    for (const Case& c : cases) {
        FakeWindow window;
        window.refreshRate = c.reported;
        DDInterface display(8, 4);
        ::testing::internal::CaptureStderr();
        ASSERT_EQ(display.InitDisplay(window, true), DisplayResult::Ok);
        ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(display.GetRefreshRate(), c.rate) << c.reported;
        EXPECT_EQ(display.GetMillisecondsPerFrame(), c.period) << c.reported;
    }
    // Moved onto another display, it takes up that display's rate.
    FakeWindow window;
    DDInterface display(8, 4);
    ::testing::internal::CaptureStderr();
    ASSERT_EQ(display.InitDisplay(window, true), DisplayResult::Ok);
    ::testing::internal::GetCapturedStderr();
    window.refreshRate = 144;
    // FollowWindow reads the rate again, so the new 144 takes effect.
    display.FollowWindow();
    EXPECT_EQ(display.GetRefreshRate(), 144);
}

TEST(DDInterfaceRedraw, CursorShowsInTheFrameButNotInTheScreenImage) {
    FakeWindow window;
    DDInterface display(8, 4);
    ASSERT_EQ(display.InitDisplay(window, true), DisplayResult::Ok);
    Graphics g(display.GetScreenImage());
    g.SetColor({0, 0, 255, 255});
    g.FillRect(0, 0, 8, 4);
    MemoryImage cursor = FilledImage(2, 2, 0xFFFFFFFF);
    display.SetCursorImage(&cursor);
    display.SetCursorPos(7, 3);
    ASSERT_TRUE(display.Redraw());
    EXPECT_EQ(window.lastDest, (Rect{0, 0, 8, 4}));
    // The 2 x 2 cursor at (7, 3) is clipped to the single corner pixel. (6, 3) keeps the fill,
    // which reads 0xFF0000FF once packed.
    EXPECT_EQ(window.shown[3 * 8 + 7], 0xFFFFFFFFu);
    EXPECT_EQ(window.shown[3 * 8 + 6], 0xFF0000FFu);
    // The cursor is composited only into the frame sent out; the screen image itself stays all
    // fill.
    EXPECT_EQ(PixelsOf(display.GetScreenImage()), std::vector<uint32_t>(32, 0xFF0000FF));

    window.acceptsFrames = false;
    EXPECT_FALSE(display.Redraw());
    // The text keeps the "step mode: reason" form of the init errors.
    EXPECT_EQ(display.GetLastError(), "Redraw Windowed: the window refused the frame");
}

TEST(DDInterfaceRedraw, OnlyWhatChangedIsSentAndAStillFrameSendsNothing) {
    FakeWindow window;
    DDInterface display(64, 32);
    ::testing::internal::CaptureStderr();
    ASSERT_EQ(display.InitDisplay(window, true), DisplayResult::Ok);
    ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(display.Redraw());
    EXPECT_EQ(window.changed, (std::vector<Rect>{{0, 0, 64, 32}})) << "the first frame is whole";
    ASSERT_TRUE(display.Redraw());
    EXPECT_TRUE(window.changed.empty());
    Graphics g(display.GetScreenImage());
    g.SetColor({255, 0, 0, 255});
    g.FillRect(40, 20, 2, 2);
    ASSERT_TRUE(display.Redraw());
    // Changes come back in 32 x 16 tiles. The fill at (40, 20) lies in tile column 40 / 32 = 1 and
    // row 20 / 16 = 1, so {32, 16, 32, 16} is sent.
    EXPECT_EQ(window.changed, (std::vector<Rect>{{32, 16, 32, 16}}));
    // The cursor's old and new places are both sent again.
    MemoryImage cursor = FilledImage(1, 1, 0xFFFFFFFF);
    display.SetCursorImage(&cursor);
    display.SetCursorPos(1, 1);
    ASSERT_TRUE(display.Redraw());
    // The 1 x 1 cursor at (1, 1) changes only the top-left tile.
    EXPECT_EQ(window.changed, (std::vector<Rect>{{0, 0, 32, 16}}));
    display.SetCursorPos(1, 20);
    ASSERT_TRUE(display.Redraw());
    // Moving to (1, 20) changes the old tile and the one below it, which come back merged as {0,
    // 0, 32, 32}.
    EXPECT_EQ(window.changed, (std::vector<Rect>{{0, 0, 32, 32}}));
    // A refused frame leaves the window with nothing known: the next is whole.
    window.acceptsFrames = false;
    EXPECT_FALSE(display.Redraw());
    window.acceptsFrames = true;
    ASSERT_TRUE(display.Redraw());
    EXPECT_EQ(window.changed, (std::vector<Rect>{{0, 0, 64, 32}}));
}

TEST(DDInterfaceCursor, WindowPointsMapOntoTheScaledPicture) {
    FakeWindow window;
    DDInterface display(8, 4);
    ASSERT_EQ(display.InitDisplay(window, false), DisplayResult::Ok); // (0, 60, 1920, 960)
    // Before any Redraw there is nothing to measure from, shown as -1.
    EXPECT_EQ(display.MillisecondsSinceRedraw(), -1);
    // Without a software cursor nothing moves.
    EXPECT_FALSE(display.MoveCursorToWindowPoint(960, 540));
    MemoryImage cursor = FilledImage(1, 1, 0xFFFFFFFF);
    display.SetCursorImage(&cursor);
    // The picture is scaled by 1920 / 8 = 240 from top 60, so (960, 540) maps to (4, 2). (1060,
    // 640) gives 4.4 and 2.4, truncated to the same pixel, so that move returns false.
    EXPECT_TRUE(display.MoveCursorToWindowPoint(960, 540));
    EXPECT_FALSE(display.MoveCursorToWindowPoint(960 + 100, 540 + 100)); // the same picture pixel
    // 1919 / 240 = 7 and (1019 - 60) / 240 = 3, so this point maps to (7, 3), the last pixel.
    EXPECT_TRUE(display.MoveCursorToWindowPoint(1919, 1019));
    ASSERT_TRUE(display.Redraw());
    EXPECT_GE(display.MillisecondsSinceRedraw(), 0);
    // The cursor is drawn at picture pixel (7, 3): the last one.
    display.SetCursorImage(nullptr);
    ASSERT_TRUE(display.Redraw());
    // Comparing frames with and without the cursor isolates the cursor's effect at index 3 * 8 +
    // 7.
    const std::vector<uint32_t> withoutCursor = window.shown;
    display.SetCursorImage(&cursor);
    ASSERT_TRUE(display.Redraw());
    EXPECT_NE(window.shown[3 * 8 + 7], withoutCursor[3 * 8 + 7]);
}

} // namespace
} // namespace Quilo

namespace Quilo {
namespace {

// With alpha blending off, plain blits onto the screen draw a soft edge hard: a source
// pixel of alpha 128 and up fully, one below not at all. Other images still blend.
TEST(DDInterfaceAlphaOff, PlainBlitsOntoTheScreenDrawSoftEdgesHard) {
    // Alphas 0x00 and 0x7F are below 128 and drop in the hard result; 0x80, 0xFE and 0xFF draw
    // fully.
    MemoryImage sprite =
        test::ImageOf(5, 1, {0x00FF0000, 0x7FFF0000, 0x80FF0000, 0xFEFF0000, 0xFFFF0000});
    constexpr uint32_t kBackground = 0xFF0000FF;
    const std::vector<uint32_t> hard{kBackground, kBackground, 0xFFFF0000, 0xFFFF0000, 0xFFFF0000};
    for (bool off : {false, true}) {
        DDInterface display(5, 1);
        display.SetAlphaOff(off);
        DDImage& screen = display.GetScreenImage();
        // The screen image is created directly, without InitDisplay, so only blitting is
        // exercised.
        screen.Create(5, 1);
        std::fill_n(screen.GetPixels(), 5, kBackground);
        screen.MarkPixelsChanged();
        screen.Blt(sprite, 0, 0, {0, 0, 5, 1}, kWhite, DrawMode::Normal);
        MemoryImage other = FilledImage(5, 1, kBackground);
        other.Blt(sprite, 0, 0, {0, 0, 5, 1}, kWhite, DrawMode::Normal);
        // Only with alpha off does the screen match the hard result; with it on, the partial
        // alphas blend and the pixels differ.
        EXPECT_EQ(PixelsOf(screen) == hard, off);
        EXPECT_NE(PixelsOf(other), hard) << "an image of its own blends";
    }
}

} // namespace
} // namespace Quilo
