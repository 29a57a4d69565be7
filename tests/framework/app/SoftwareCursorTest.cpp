// The software cursor of a running application on an X server of the test's own: the real
// main loop and cursor thread run while the test moves the pointer and reads back what the
// window shows. Skipped without Xvfb (and the 3-D route without an OpenGL renderer).
#include "framework/app/ZurerEzaBase.h"
#include "graphics/DDInterface.h"
#include "graphics/MemoryImage.h"
#include "platform/Window.h"

#include "../../support/PrivateDisplay.h"
#include "../../support/ScratchFolder.h"

#include <gtest/gtest.h>

// Xlib's macros (None, Bool, ...) clash with names in the headers above: it comes last.
#include "../../support/X11Readback.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Quilo {
namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 120;
constexpr int kCursorSize = 4;
constexpr uint32_t kCursorColour = 0xFF0000;
constexpr const char* kTitle = "Software Cursor Test";

// A picture in which every pixel differs from its neighbours and from the cursor.
uint32_t PicturePixel(int x, int y) {
    return 0xFF000000u | uint32_t(x) << 8 | uint32_t(y);
}

SDL_Window* FindSdlWindow() {
    return testing::FindSdlWindow(kTitle);
}

std::vector<uint32_t> ShownPixels(SDL_Window* window) {
    return testing::ShownPixels(window, kWidth, kHeight);
}

// The picture as it should be shown, with the cursor's square at (x, y) when given.
std::vector<uint32_t> Expected(int cursorX = -1, int cursorY = -1) {
    std::vector<uint32_t> pixels;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const bool cursor = cursorX >= 0 && x >= cursorX && x < cursorX + kCursorSize &&
                                y >= cursorY && y < cursorY + kCursorSize;
            pixels.push_back(cursor ? kCursorColour : PicturePixel(x, y) & 0xFFFFFF);
        }
    }
    return pixels;
}

// Runs `steps` one after another from the main loop, each `kStepUpdates` updates after the
// one before, then ends the run.
class CursorApp : public ZurerEzaBase {
  public:
    static constexpr int kStepUpdates = 40;

    CursorApp() {
        title = kTitle;
        width = kWidth;
        height = kHeight;
        singleInstance = false;
        cursor.Create(kCursorSize, kCursorSize);
        std::fill_n(cursor.GetPixels(), kCursorSize * kCursorSize, 0xFF000000 | kCursorColour);
        cursor.MarkPixelsChanged();
    }
    void ReadCommandLine() override {}
    void OnUpdateDone() override {
        if (++updates % kStepUpdates != 0) return;
        const size_t step = size_t(updates / kStepUpdates) - 1;
        if (step < steps.size()) {
            steps[step]();
        } else {
            Shutdown();
        }
    }
    void PaintPicture() {
        DDImage& screen = GetDisplay()->GetScreenImage();
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                screen.GetPixels()[y * kWidth + x] = PicturePixel(x, y);
        screen.MarkPixelsChanged();
    }
    void MovePointer(int x, int y) { SDL_WarpMouseInWindow(FindSdlWindow(), x, y); }

    MemoryImage cursor;
    std::vector<std::function<void()>> steps;
    int updates = 0;
};

class SoftwareCursor : public ::testing::TestWithParam<bool> {
  protected:
    static void SetUpTestSuite() { display = std::make_unique<testing::PrivateDisplay>(); }
    static void TearDownTestSuite() { display.reset(); }
    void SetUp() override {
        if (!display->Ready()) GTEST_SKIP() << "needs Xvfb";
        setenv("SDL_VIDEODRIVER", "x11", 1);
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        setenv("XDG_CONFIG_HOME", folder.Root().c_str(), 1);
        setenv("XDG_DATA_HOME", folder.Root().c_str(), 1);
        setenv("XDG_RUNTIME_DIR", folder.Root().c_str(), 1);
    }
    // Opens the application's window and display on the route under test; false when this
    // machine has no such route.
    bool OpenOnRoute(CursorApp& app) {
        app.save3DChoice = false;
        ::testing::internal::CaptureStderr();
        app.Init();
        app.EnableCustomCursors(true);
        if (GetParam()) app.ChangeDisplayMode(true, true, false);
        ::testing::internal::GetCapturedStderr();
        return app.GetDisplay() && app.GetDisplay()->IsAccelerated() == GetParam();
    }

    static std::unique_ptr<testing::PrivateDisplay> display;
    testing::ScratchFolder folder;
};

std::unique_ptr<testing::PrivateDisplay> SoftwareCursor::display;

// The cursor is drawn at the pointer over the presented frame; moved by the cursor thread
// alone (nothing is drawn meanwhile), it leaves no trace; cleared, the picture is whole.
// Setting and clearing it each force a draw of an otherwise unchanged picture.
TEST_P(SoftwareCursor, FollowsThePointerOverThePictureWithoutTraces) {
    CursorApp app;
    if (!OpenOnRoute(app)) GTEST_SKIP() << "no 3-D device";

    std::vector<uint32_t> withCursorAtA, withCursorAtB, withoutCursor;
    int drawsBeforeSet = 0;
    int drawsAfterSet = 0;
    int drawsBeforeClear = 0;
    int drawsAfterClear = 0;
    bool systemCursorShown = true;
    app.steps = {
        [&] {
            app.PaintPicture();
            app.MovePointer(20, 30);
        },
        [&] {
            drawsBeforeSet = app.drawCount;
            app.SetCursorImage(&app.cursor);
        },
        [&] {
            drawsAfterSet = app.drawCount;
            systemCursorShown = SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE;
            withCursorAtA = ShownPixels(FindSdlWindow());
            app.MovePointer(100, 70);
        },
        [&] {
            withCursorAtB = ShownPixels(FindSdlWindow());
            drawsBeforeClear = app.drawCount;
            app.SetCursorImage(nullptr);
        },
        [&] {
            drawsAfterClear = app.drawCount;
            withoutCursor = ShownPixels(FindSdlWindow());
        },
    };
    ::testing::internal::CaptureStderr();
    app.Start();
    ::testing::internal::GetCapturedStderr();

    EXPECT_GT(drawsAfterSet, drawsBeforeSet) << "setting the cursor forces a draw";
    EXPECT_GT(drawsAfterClear, drawsBeforeClear) << "clearing the cursor forces a draw";
    EXPECT_FALSE(systemCursorShown);
    EXPECT_TRUE(withCursorAtA == Expected(20, 30)) << "cursor at the first point";
    EXPECT_TRUE(withCursorAtB == Expected(100, 70)) << "moved, the first place restored";
    EXPECT_TRUE(withoutCursor == Expected()) << "cleared, the picture whole";
    EXPECT_EQ(app.GetDisplay()->GetScreenImage().GetPixels()[30 * kWidth + 20],
              PicturePixel(20, 30))
        << "the screen image never keeps the cursor";
}

// On a tablet PC the pen drives the system cursor: an image set for the software cursor is
// kept for later but neither drawn nor allowed to hide the system one.
TEST_P(SoftwareCursor, OnATabletPcThePenKeepsTheSystemCursor) {
    CursorApp app;
    app.tabletPc = true;
    if (!OpenOnRoute(app)) GTEST_SKIP() << "no 3-D device";

    std::vector<uint32_t> shown;
    bool systemCursorShown = false;
    app.steps = {
        [&] {
            app.PaintPicture();
            app.MovePointer(20, 30);
            app.SetCursorImage(&app.cursor);
        },
        [&] {
            systemCursorShown = SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE;
            shown = ShownPixels(FindSdlWindow());
        },
    };
    ::testing::internal::CaptureStderr();
    app.Start();
    ::testing::internal::GetCapturedStderr();

    EXPECT_TRUE(systemCursorShown);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(std::count(shown.begin(), shown.end(), kCursorColour), 0)
        << "a cursor drawn over the picture";
    EXPECT_EQ(app.GetCursorImage(), &app.cursor);
}

INSTANTIATE_TEST_SUITE_P(Routes, SoftwareCursor, ::testing::Values(false, true),
                         [](const auto& route) { return route.param ? "Device" : "Software"; });

} // namespace
} // namespace Quilo
