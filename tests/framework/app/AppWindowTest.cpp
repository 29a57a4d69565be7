// The application with a real window and display, on SDL's dummy video driver.
#include "framework/app/WindowDisplayAdapter.h"
#include "framework/app/ZurerEzaBase.h"
#include "framework/widgets/Widget.h"
#include "graphics/Capability3DTest.h"
#include "graphics/DDInterface.h"
#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"
#include "platform/Diagnostics.h"
#include "platform/GpuDevice.h"
#include "platform/SingleInstance.h"
#include "platform/Window.h"

#include "../../support/FakeClockHolder.h"
#include "../../support/ScratchFolder.h"
#include "../RecordingWidget.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

namespace Quilo {
namespace {

std::string ReadWhole(const std::filesystem::path& path) {
    std::stringstream content;
    content << std::ifstream(path).rdbuf();
    return content.str();
}

// The run statistics and the display's sizes these tests read are printed only when asked.
struct DiagnosticsAsked {
    DiagnosticsAsked() { SetDiagnosticsWanted(true); }
    ~DiagnosticsAsked() { SetDiagnosticsWanted(false); }
    DiagnosticsAsked(const DiagnosticsAsked&) = delete;
    DiagnosticsAsked& operator=(const DiagnosticsAsked&) = delete;
};

class WindowedApp : public ZurerEzaBase {
  public:
    WindowedApp() {
        title = "Window Test - v1.0";
        width = 320;
        height = 240;
        // Tests run side by side.
        singleInstance = false;
    }
    // The test runner's own arguments are not the application's.
    void ReadCommandLine() override {}
    void OnLoadingFinished() override { loadingHandled = true; }
    void OnUpdateDone() override { updatesDone = updateCount; }
    bool loadingHandled = false;
    // How far the loop has come, for a thread watching it.
    std::atomic<int> updatesDone{0};
};

TEST(AppWindow, InitOpensTheWindowAndTheLoopRunsUntilClosed) {
    const DiagnosticsAsked asked;
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    WindowedApp app;
    app.Init();
    ASSERT_NE(app.GetWindow(), nullptr);
    ASSERT_NE(app.GetDisplay(), nullptr);
    EXPECT_EQ(app.GetWindow()->Width(), 320);
    EXPECT_EQ(app.GetWidgetManager().GetScreenImage(), &app.GetDisplay()->GetScreenImage());
    EXPECT_FALSE(app.GetWindow()->IsFullscreen());
    app.ChangeDisplayMode(false);
    EXPECT_TRUE(app.GetWindow()->IsFullscreen());
    app.ChangeDisplayMode(true);
    EXPECT_FALSE(app.GetWindow()->IsFullscreen());
    EXPECT_EQ(app.GetWidgetManager().GetScreenImage(), &app.GetDisplay()->GetScreenImage());
    // A close signal ends the run like the close button. It comes once the loop has run a
    // while, however long that takes on a loaded machine.
    std::thread([&app] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (app.updatesDone <= 10 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::raise(SIGTERM);
    }).detach();
    ::testing::internal::CaptureStderr();
    app.Start();
    const std::string output = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(app.loadingHandled);
    EXPECT_TRUE(SDL_IsScreenSaverEnabled()); // an idle game no longer holds it off
    EXPECT_GT(app.updateCount, 10);
    EXPECT_NE(output.find("Update Count  = "), std::string::npos);
}

TEST(AppWindow, ARefusedFullScreenLeavesTheGameRunningInAWindow) {
    const DiagnosticsAsked asked;
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    WindowedApp app;
    app.isWindowed = false;
    Window::SimulateRefusedFullscreen(true);
    ::testing::internal::CaptureStderr();
    app.Init();
    const std::string output = ::testing::internal::GetCapturedStderr();
    ASSERT_NE(app.GetWindow(), nullptr);
    EXPECT_TRUE(app.fullscreenFailed);
    EXPECT_TRUE(app.isWindowed);
    EXPECT_FALSE(app.GetWindow()->IsFullscreen());
    EXPECT_TRUE(app.GetDisplay()->IsInitialised());
    EXPECT_TRUE(app.GetDisplay()->IsWindowed());
    EXPECT_EQ(app.GetWidgetManager().GetScreenImage(), &app.GetDisplay()->GetScreenImage());
    EXPECT_EQ(output.find("Failed to initialize DirectDraw"), std::string::npos) << output;
    EXPECT_NE(output.find("Window is            "), std::string::npos) << output;
    // Asking again later (the player's full-screen button) falls back the same way.
    app.ChangeDisplayMode(false);
    EXPECT_TRUE(app.isWindowed);
    EXPECT_TRUE(app.GetDisplay()->IsInitialised());
    Window::SimulateRefusedFullscreen(false);
}

// A game that changes its picture on every update, on a fake clock; it runs for two
// seconds of game time once loaded and counts what happened in them.
class EveryUpdateChangesApp : public testing::FakeClockHolder, public ZurerEzaBase {
  public:
    EveryUpdateChangesApp() : ZurerEzaBase(clock), board_(*this) {
        title = "Paced Test - v1.0";
        width = 64;
        height = 48;
        singleInstance = false;
    }
    ~EveryUpdateChangesApp() override { GetWidgetManager().RemoveChild(&board_); }
    void ReadCommandLine() override {}
    void OnLoadingFinished() override {
        GetWidgetManager().AddChild(&board_);
        endTick = clock.Ticks() + 2000;
        updatesBefore = updateCount;
        drawsBefore = drawCount;
        presentsBefore = presentCount;
    }
    uint32_t endTick = 0;
    int updatesBefore = 0;
    int drawsBefore = 0;
    int presentsBefore = 0;

  private:
    struct Board : Widget {
        explicit Board(EveryUpdateChangesApp& owner) : app(owner) { Resize(0, 0, 64, 48); }
        void Update() override {
            Widget::Update();
            Invalidate();
            if (app.clock.Ticks() >= app.endTick) app.Shutdown();
        }
        void Draw(Graphics& g) override {
            g.SetColor({app.updateCount & 0xFF, 0, 0, 255});
            g.FillRect(0, 0, 64, 48);
        }
        EveryUpdateChangesApp& app;
    } board_;
};

TEST(AppWindow, EveryUpdateIsDrawnButPresentsKeepToTheRefreshRate) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    EveryUpdateChangesApp app;
    app.Init();
    ::testing::internal::CaptureStderr();
    app.Start();
    ::testing::internal::GetCapturedStderr();
    const int rate = app.GetDisplay()->GetRefreshRate();
    const int updates = app.updateCount - app.updatesBefore;
    const int draws = app.drawCount - app.drawsBefore;
    const int presents = app.presentCount - app.presentsBefore;
    EXPECT_GE(updates, 199);
    EXPECT_GE(draws, updates - 2) << "play advances in the draws: none may be skipped";
    EXPECT_LE(presents, 2 * rate + 1);
    EXPECT_GE(presents, 2 * 1000 / int(PresentPacer::PeriodMs(rate)) - 2)
        << "held frames are presented once due";
}

// With a windowed aspect the window opens in that shape at the picture's height and
// shows the picture stretched to fill it; the pointer is mapped through the stretch.
TEST(AppWindow, AWindowedAspectShapesTheWindowAndThePicture) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    WindowedApp app;
    app.windowAspectWidth = 16;
    app.windowAspectHeight = 9;
    ::testing::internal::CaptureStderr();
    app.Init();
    ::testing::internal::GetCapturedStderr();
    ASSERT_NE(app.GetWindow(), nullptr);
    int outputWidth = 0;
    int outputHeight = 0;
    app.GetWindow()->GetOutputSize(outputWidth, outputHeight);
    EXPECT_EQ(outputWidth, 426);
    EXPECT_EQ(outputHeight, 240);
    EXPECT_EQ(app.GetDisplay()->GetPresentationRect(), (Rect{0, 0, 426, 240}));
    int x = 213;
    int y = 120;
    app.GetWidgetManager().MapPoint(x, y);
    EXPECT_EQ(x, 160);
    EXPECT_EQ(y, 120);
}

// The clock's ticks find the pointer gone from the game (the dummy driver's pointer is
// never over the window) and tell the widget under it; hidden, the application no longer
// looks, and nobody hears of it.
TEST(AppWindow, AHiddenApplicationNoLongerFollowsThePointerOnItsTicks) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    struct PointerApp : WindowedApp {
        void OnUpdateDone() override {
            WindowedApp::OnUpdateDone();
            if (updateCount == 5) {
                // Over the widget, now.
                HandleWindowMessage({MessageType::MouseMove, 0, PackPoint(5, 5)});
                while (DispatchDeferredMessage()) {
                }
                if (hide) HideApp();
            }
            if (updateCount == 40) Shutdown();
        }
        bool hide = false;
    };
    for (const bool hide : {false, true}) {
        PointerApp app;
        app.hide = hide;
        std::vector<std::string> log;
        test::RecordingWidget widget("w", log, {0, 0, 320, 240});
        app.GetWidgetManager().AddChild(&widget);
        ::testing::internal::CaptureStderr();
        app.Init();
        app.Start();
        ::testing::internal::GetCapturedStderr();
        const bool left = std::find(log.begin(), log.end(), "w:leave") != log.end();
        app.GetWidgetManager().RemoveChild(&widget);
        EXPECT_EQ(left, !hide) << (hide ? "hidden" : "shown");
        EXPECT_NE(std::find(log.begin(), log.end(), "w:enter"), log.end()) << hide;
    }
}

// A cursor image the game draws takes the system cursor's place only while custom cursors
// are on (the player's switch), and never once the application is hidden for a crash
// report: the system's arrow shows then, whatever is set later.
TEST(AppWindow, ADrawnCursorShowsOnlyWithCustomCursorsOnAndNeverWhenHidden) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    WindowedApp app;
    ::testing::internal::CaptureStderr();
    app.Init();
    ::testing::internal::GetCapturedStderr();
    ASSERT_NE(app.GetDisplay(), nullptr);
    const DDInterface& display = *app.GetDisplay();
    MemoryImage cursor;
    cursor.Create(2, 2);
    app.HandleWindowMessage({MessageType::MouseMove, 0, PackPoint(5, 5)});
    while (app.DispatchDeferredMessage()) {
    }
    app.SetCursor(int(CursorShape::Hand));
    app.SetCursorImage(&cursor);
    const auto systemCursorShown = [] { return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE; };

    EXPECT_FALSE(app.CustomCursorsEnabled()) << "off unless the game or the player says";
    EXPECT_EQ(display.GetCursorImage(), nullptr);
    EXPECT_TRUE(systemCursorShown());
    app.EnableCustomCursors(true);
    EXPECT_EQ(display.GetCursorImage(), &cursor);
    EXPECT_FALSE(systemCursorShown());
    app.EnableCustomCursors(false);
    EXPECT_EQ(display.GetCursorImage(), nullptr);
    EXPECT_TRUE(systemCursorShown());

    app.EnableCustomCursors(true);
    app.HideApp();
    EXPECT_TRUE(systemCursorShown()) << "hidden";
    app.SetCursorImage(&cursor);
    app.EnableCustomCursors(true);
    EXPECT_EQ(display.GetCursorImage(), nullptr) << "hidden for good";
    EXPECT_TRUE(systemCursorShown()) << "hidden for good";
    app.SetCursorImage(nullptr);
}

// The outcome is the running system's: SDL's software renderer (the dummy driver on Linux)
// is no supported card, wine's Direct3D passes. What is checked is that it is kept for
// this adapter and these thresholds, and taken again only while all of them match.
TEST(AppWindow, TheCapabilityTestIsCachedForItsAdapterAndThresholds) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    WindowedApp app;
    app.Init();
    const GpuIdentity adapter = app.GetWindow()->Device().Identity();
    std::string reason;
    std::string warning;
    ::testing::internal::CaptureStderr();
    const bool passed = app.Test3D(reason, warning);
    ::testing::internal::GetCapturedStderr();
    const std::string outcome = passed ? "" : "Unsupported video card: " + AdapterName(adapter);
    EXPECT_EQ(reason, outcome);
    SettingsStore& store = app.Settings();
    EXPECT_EQ(store.ReadInt("Test3D\\Version"), 2);
    EXPECT_EQ(store.ReadInt("Test3D\\MinVidMemory"), 6);
    EXPECT_EQ(store.ReadInt("Test3D\\RecVidMemory"), 14);
    EXPECT_EQ(store.ReadString("Test3D\\DisplayGUID"), AdapterIdentity(adapter));
    EXPECT_EQ(store.ReadString("Test3D\\FailureReason"), reason);
    EXPECT_EQ(store.ReadString("Test3D\\Warning"), warning);
    // The cached outcome is taken as long as everything matches.
    store.WriteString("Test3D\\FailureReason", "from the cache");
    EXPECT_FALSE(app.Test3D(reason, warning));
    EXPECT_EQ(reason, "from the cache");
    store.WriteString("Test3D\\FailureReason", "");
    EXPECT_TRUE(app.Test3D(reason, warning)) << "a cached pass";
    // Other thresholds, or another adapter, test again: the outcome is the system's once
    // more, not the one planted in the cache, and the test says so.
    const auto testsAgain = [&](const char* change) {
        store.WriteString("Test3D\\FailureReason", "from the cache");
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(app.Test3D(reason, warning), passed) << change;
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(reason, outcome) << change;
        EXPECT_EQ(said.rfind("3D test: " + (passed ? std::string("passed") : outcome), 0), 0u)
            << change << ": " << said;
    };
    app.recVidMemoryMb = 20;
    testsAgain("other thresholds");
    store.WriteString("Test3D\\DisplayGUID", "0000000000000000");
    testsAgain("another adapter");
}

// A browser closing the page ends the program between two passes of its loop, and tells
// only an event watch: by the time the watch returns, the settings and the recording must be
// saved, for nothing of the program runs after it.
TEST(AppWindow, AnEndWithNoLoopToComeKeepsTheSettingsAndTheRecording) {
    testing::ScratchFolder scratch;
    setenv("XDG_CONFIG_HOME", scratch.Root().c_str(), 1);
    setenv("XDG_DATA_HOME", scratch.Root().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    const std::filesystem::path settings = scratch.Root() / "Test.Ending.ini";
    const auto recordings = [&scratch] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(scratch.Root()))
            if (entry.path().extension() == ".dmo")
                names.push_back(entry.path().filename().string());
        return names;
    };
    WindowedApp app;
    app.productName = "Ending Test";
    app.registryKey = "Test\\Ending";
    app.recordingDemo = true;
    ASSERT_TRUE(app.Init());
    // Windows keeps the settings in the registry and the recordings in its own folders.
    if (!std::filesystem::exists(settings)) GTEST_SKIP() << "the settings are not a file here";
    ASSERT_NE(ReadWhole(settings).find("InProgress=i:1"), std::string::npos);
    ASSERT_TRUE(recordings().empty());
    app.musicVolume = 0.25;

    SDL_Event ending{};
    ending.type = SDL_APP_TERMINATING;
    SDL_PushEvent(&ending);

    const std::string saved = ReadWhole(settings);
    EXPECT_NE(saved.find("InProgress=i:0"), std::string::npos) << saved;
    EXPECT_NE(saved.find("MusicVolume=i:25"), std::string::npos) << saved;
    EXPECT_EQ(recordings().size(), 1u) << "the recording was not saved";
}

TEST(AppWindowDeathTest, WithoutADisplayInitSaysSoAndFails) {
    // A fresh process: the video system stays open once a window has been made.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("SDL_VIDEODRIVER", "nonexistent", 1);
            WindowedApp app;
            app.Init();
        },
        ::testing::ExitedWithCode(1), "Window Test - v1.0: no display available");
}

// A window cannot draw on a desktop of fewer than 15 bits per pixel: the game goes full
// screen for good, and only where full screen is refused too does it ask the player to
// change the desktop and end.
TEST(AppWindowDeathTest, AShallowDesktopTakesTheGameFullScreenOrEndsIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        const char* what;
        int desktopBits;
        bool refuseFullscreen;
        bool windowed, forcedFullscreen, ends;
    } cases[] = {
        {"a deep desktop", 24, false, true, false, false},
        {"a 15-bit desktop", 15, false, true, false, false},
        {"a shallow desktop", 8, false, false, true, false},
        {"a shallow desktop where full screen is refused", 8, true, true, false, true},
    };
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    for (const auto& c : cases) {
        Window::SimulateDesktopDepth(c.desktopBits);
        Window::SimulateRefusedFullscreen(c.refuseFullscreen);
        if (c.ends) {
            EXPECT_EXIT(
                {
                    WindowedApp app;
                    app.Init();
                },
                ::testing::ExitedWithCode(1),
                "Window Test - v1.0: Please set your desktop color depth to 16 bit.")
                << c.what;
        } else {
            WindowedApp app;
            ::testing::internal::CaptureStderr();
            app.Init();
            const std::string output = ::testing::internal::GetCapturedStderr();
            ASSERT_NE(app.GetWindow(), nullptr) << c.what;
            EXPECT_EQ(app.isWindowed, c.windowed) << c.what;
            EXPECT_EQ(app.forcedFullscreen, c.forcedFullscreen) << c.what;
            EXPECT_EQ(app.GetWindow()->IsFullscreen(), !c.windowed) << c.what;
            EXPECT_TRUE(app.GetDisplay()->IsInitialised()) << c.what;
            EXPECT_EQ(app.GetWidgetManager().GetScreenImage(), &app.GetDisplay()->GetScreenImage())
                << c.what;
            EXPECT_EQ(output.find("Failed to initialize DirectDraw"), std::string::npos)
                << c.what << ": " << output;
        }
    }
    Window::SimulateDesktopDepth(0);
    Window::SimulateRefusedFullscreen(false);
}

// The desktop can turn shallow under a running game: the display, lost and made again for
// the window, finds it so. Full screen takes over, or where it had been refused the player
// is told and the game ends in order.
TEST(AppWindow, ADesktopTurnedShallowUnderTheWindowTakesTheGameFullScreenOrEndsIt) {
    const struct {
        const char* what;
        bool fullscreenFailed;
        bool windowed, forcedFullscreen, shutsDown;
    } cases[] = {
        {"full screen allowed", false, false, true, false},
        {"full screen refused before", true, true, false, true},
    };
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    for (const auto& c : cases) {
        WindowedApp app;
        app.Init();
        ASSERT_TRUE(app.isWindowed) << c.what;
        app.fullscreenFailed = c.fullscreenFailed;
        Window::SimulateDesktopDepth(8);
        WindowDisplayAdapter adapter(*app.GetWindow());
        ASSERT_EQ(app.GetDisplay()->InitDisplay(adapter, true), DisplayResult::InvalidColorDepth)
            << c.what;
        ::testing::internal::CaptureStderr();
        app.Present();
        const std::string output = ::testing::internal::GetCapturedStderr();
        Window::SimulateDesktopDepth(0);
        EXPECT_EQ(app.isWindowed, c.windowed) << c.what;
        EXPECT_EQ(app.forcedFullscreen, c.forcedFullscreen) << c.what;
        EXPECT_EQ(app.GetWindow()->IsFullscreen(), !c.windowed) << c.what;
        EXPECT_EQ(app.IsShuttingDown(), c.shutsDown) << c.what;
        EXPECT_EQ(output.find("Please set your desktop color depth to 16 bit.") !=
                      std::string::npos,
                  c.shutsDown)
            << c.what << ": " << output;
        if (!c.shutsDown) {
            EXPECT_TRUE(app.GetDisplay()->IsInitialised()) << c.what;
            EXPECT_EQ(app.GetWidgetManager().GetScreenImage(), &app.GetDisplay()->GetScreenImage())
                << c.what;
        }
    }
}

// Calling Init again is the framework user's slip, not a second copy of the program: it
// finds the lock the first call took, yet must neither end the program nor hand over.
TEST(AppWindowDeathTest, ASecondInitIsRefusedWithAMessageAndTheProgramGoesOn) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    testing::ScratchFolder runtime;
    setenv("XDG_RUNTIME_DIR", runtime.Root().c_str(), 1);
    setenv("XDG_CONFIG_HOME", runtime.Root().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    constexpr int kWentOn = 42;
    EXPECT_EXIT(
        {
            WindowedApp app;
            app.productName = "Init Twice Test";
            app.singleInstance = true;
            const bool first = app.Init();
            const bool second = app.Init();
            std::_Exit(first && !second && app.GetWindow() ? kWentOn : 3);
        },
        ::testing::ExitedWithCode(kWentOn), "Init was called a second time");
}

// The second copy is the death test's process: a fork of this one where it can be, else (on
// Windows always) a fresh start of this program that runs the body again up to the
// statement, finding its own lock taken by this process, as a second copy does. So nothing
// before the statement may assert, and the first copy's checks come after it.
TEST(AppWindowDeathTest, ASecondCopyAsksTheFirstForwardAndEnds) {
    GTEST_FLAG_SET(death_test_style, "fast");
    testing::ScratchFolder runtime;
    setenv("XDG_RUNTIME_DIR", runtime.Root().c_str(), 1);
    setenv("XDG_CONFIG_HOME", runtime.Root().c_str(), 1);
    // The running copy's settings, which the second copy must not touch.
    std::ofstream("Test.Window.ini") << "InProgress=i:1\nMusicVolume=i:40\n";
    const auto settingsTime = std::filesystem::last_write_time("Test.Window.ini");
    SingleInstance running("Window TestMutex");
    const auto entries = [&runtime] {
        std::vector<std::filesystem::path> names;
        for (const auto& entry : std::filesystem::directory_iterator(runtime.Root()))
            names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    };
    const auto made = entries(); // the settings, and the lock's files where it has any
    EXPECT_EXIT(
        {
            WindowedApp app;
            app.productName = "Window Test";
            app.registryKey = "Test\\Window";
            app.singleInstance = true;
            app.Init();
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_TRUE(running.IsFirst());
    EXPECT_TRUE(running.TakeNotify());
    EXPECT_EQ(std::filesystem::last_write_time("Test.Window.ini"), settingsTime);
    EXPECT_EQ(entries(), made) << "the second copy leaves nothing behind";
}

} // namespace
} // namespace Quilo
