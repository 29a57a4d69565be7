// The window under a real window manager (openbox on an X server of the test's own): a
// window started again and again comes back where it was left, not a frame's height lower
// each time, and a minimised window that a later copy asks forward comes back on the
// screen. Skipped where Xvfb, openbox or xdotool is not installed.
#include "framework/app/ZurerEzaBase.h"
#include "platform/SingleInstance.h"
#include "platform/Window.h"

#include "../../support/GameProcess.h"
#include "../../support/PrivateDisplay.h"
#include "../../support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>

namespace Quilo {
namespace {

constexpr const char* kKey = "Tolbrek\\WindowPlaceTest";

// Runs about half a second once loaded, long enough for the window manager to place and
// frame the window and for the loop to take the place it reports.
class PlacedApp : public ZurerEzaBase {
  public:
    PlacedApp() {
        title = "Place Test - v1.0";
        registryKey = kKey;
        width = 320;
        height = 240;
        singleInstance = false;
    }
    void ReadCommandLine() override {}
    void OnUpdateDone() override {
        if (LoadingFinished() && ++updatesLoaded_ == 50) Shutdown();
    }

  private:
    int updatesLoaded_ = 0;
};

// Starts openbox on the current display and waits until it manages the screen.
class WindowManager {
  public:
    WindowManager(const std::filesystem::path& scratch) {
        pid_ = testing::StartProgram({"openbox", "--sm-disable"}, {}, scratch / "openbox.txt");
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (pid_ > 0 && std::chrono::steady_clock::now() < until) {
            const pid_t query = testing::StartProgram(
                {"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}, {}, scratch / "xprop.txt");
            testing::WaitForExit(query, std::chrono::seconds(10));
            std::stringstream said;
            said << std::ifstream(scratch / "xprop.txt").rdbuf();
            if (said.str().find("window id") != std::string::npos) {
                ready_ = true;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    ~WindowManager() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        if (!testing::WaitForExit(pid_, std::chrono::seconds(10))) testing::StopProgram(pid_);
    }
    bool Ready() const { return ready_; }

  private:
    pid_t pid_ = -1;
    bool ready_ = false;
};

// The application's window on the X server, its settings, data and lock in `folder`.
void RunOnTheDisplayWithin(const std::filesystem::path& folder) {
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"})
        setenv(variable, folder.c_str(), 1);
}

TEST(WindowPlace, TenStartsKeepTheWindowWhereItWasLeft) {
    testing::ScratchFolder folder;
    testing::PrivateDisplay display;
    if (!display.Ready()) GTEST_SKIP() << "needs Xvfb";
    WindowManager manager(folder.Root());
    if (!manager.Ready()) GTEST_SKIP() << "needs openbox";
    RunOnTheDisplayWithin(folder.Root());
    // Where the player left it last time.
    {
        SettingsStore store(SettingsStore::DefaultPathFor(kKey));
        store.WriteInt("PreferredX", 200);
        store.WriteInt("PreferredY", 150);
        ASSERT_TRUE(store.Flush());
    }
    for (int start = 1; start <= 10; ++start) {
        {
            PlacedApp app;
            ::testing::internal::CaptureStderr();
            app.Init();
            app.Start();
            ::testing::internal::GetCapturedStderr();
        }
        SettingsStore saved(SettingsStore::DefaultPathFor(kKey));
        ASSERT_TRUE(saved.Load());
        ASSERT_EQ(saved.ReadInt("PreferredX"), 200) << "start " << start;
        ASSERT_EQ(saved.ReadInt("PreferredY"), 150) << "start " << start;
    }
}

// Minimised by the window manager once loaded, then asked forward by a later copy; ends
// when the window is back or after a minute. The window manager acts on its own time, so
// each step waits for what the window reports.
class ForwardedApp : public ZurerEzaBase {
  public:
    ForwardedApp() {
        productName = "Forward Test";
        title = "Forward Test - v1.0";
        registryKey = "Tolbrek\\ForwardTest";
        width = 320;
        height = 240;
        singleInstance = true;
    }
    void ReadCommandLine() override {}
    void OnUpdateDone() override {
        if (!LoadingFinished()) return;
        if (std::chrono::steady_clock::now() - started_ > std::chrono::seconds(60)) Shutdown();
        const bool minimized = GetWindow()->IsMinimized();
        if (step_ == Step::Minimize) {
            testing::RunToEnd({"timeout", "30", "xdotool", "search", "--sync", "--name", title},
                              &id_);
            id_ = id_.substr(0, id_.find('\n'));
            step_ = Step::WaitMinimized;
        }
        // Asked again now and then: a window the manager has not framed yet ignores it.
        if (step_ == Step::WaitMinimized && !minimized &&
            std::chrono::steady_clock::now() - askedAt_ > std::chrono::seconds(2)) {
            testing::RunToEnd({"xdotool", "windowminimize", id_});
            askedAt_ = std::chrono::steady_clock::now();
        } else if (step_ == Step::WaitMinimized && minimized) {
            wasMinimized = true;
            later_ = std::make_unique<SingleInstance>(productName + "Mutex");
            askedForward = !later_->IsFirst() && later_->NotifyFirst();
            step_ = Step::WaitRestored;
        } else if (step_ == Step::WaitRestored && !minimized) {
            // Seen from outside too: the window is mapped on the screen again.
            std::string visible;
            testing::RunToEnd({"xdotool", "search", "--onlyvisible", "--name", title}, &visible);
            restored = !visible.empty();
            Shutdown();
        }
    }

    bool wasMinimized = false;
    bool askedForward = false;
    bool restored = false;

  private:
    enum class Step { Minimize, WaitMinimized, WaitRestored };
    Step step_ = Step::Minimize;
    std::unique_ptr<SingleInstance> later_;
    std::string id_;
    std::chrono::steady_clock::time_point askedAt_;
    const std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
};

TEST(WindowPlace, AMinimisedWindowAskedForwardComesBackOnTheScreen) {
    testing::ScratchFolder folder;
    testing::PrivateDisplay display;
    if (!display.Ready()) GTEST_SKIP() << "needs Xvfb";
    std::string version;
    if (testing::RunToEnd({"xdotool", "version"}, &version, folder.Root()) != 0)
        GTEST_SKIP() << "needs xdotool";
    WindowManager manager(folder.Root());
    if (!manager.Ready()) GTEST_SKIP() << "needs openbox";
    RunOnTheDisplayWithin(folder.Root());
    ForwardedApp app;
    ::testing::internal::CaptureStderr();
    app.Init();
    app.Start();
    ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(app.wasMinimized) << "the window manager never minimised the window";
    ASSERT_TRUE(app.askedForward);
    EXPECT_TRUE(app.restored) << "the window stayed minimised";
}

} // namespace
} // namespace Quilo
