// The window's remembered place under a real window manager (openbox on an X server of
// the test's own): a window started again and again comes back where it was left, not a
// frame's height lower each time. Skipped where Xvfb or openbox is not installed.
#include "framework/app/ZurerEzaBase.h"

#include "../../support/GameProcess.h"
#include "../../support/PrivateDisplay.h"
#include "../../support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fstream>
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

TEST(WindowPlace, TenStartsKeepTheWindowWhereItWasLeft) {
    testing::ScratchFolder folder;
    testing::PrivateDisplay display;
    if (!display.Ready()) GTEST_SKIP() << "needs Xvfb";
    WindowManager manager(folder.Root());
    if (!manager.Ready()) GTEST_SKIP() << "needs openbox";
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("XDG_CONFIG_HOME", folder.Root().c_str(), 1);
    setenv("XDG_DATA_HOME", folder.Root().c_str(), 1);
    setenv("XDG_RUNTIME_DIR", folder.Root().c_str(), 1);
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

} // namespace
} // namespace Quilo
