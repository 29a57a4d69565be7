// A quick click on the title's options button, sent by xdotool as real X input to the
// game's real window: the press and the release arrive between the same two updates,
// and the button must still act. Runs on an X server of its own (needs Xvfb).
#include "../support/FakeClockHolder.h"
#include "../support/PrivateDisplay.h"
#include "../support/ScratchFolder.h"
#include "framework/widgets/Widget.h"
#include "game/GameApp.h"
#include "game/GameState.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using std::chrono::steady_clock;

// Waits on the title screen, then has xdotool find the window by its title, move the
// pointer onto the options button and click once; ends the run when the options screen
// shows or the click has had a minute to act (xdotool and the sanitized game can be slow
// to start on a loaded machine; a passing run ends as soon as the screen changes).
class Clicker : public Quilo::Widget {
  public:
    explicit Clicker(Quilo::ZurerEzaBase& app) : app_(app) {}
    ~Clicker() override {
        if (xdotool_ > 0) waitpid(xdotool_, nullptr, 0);
    }

    void Update() override {
        Widget::Update();
        if (gameState.screen == Screen::Options) {
            reachedOptions = true;
            app_.Shutdown();
        } else if (xdotool_ == 0 && gameState.screen == Screen::Title &&
                   !gameState.screenEntering && ++titleUpdates_ > 50) {
            Click();
        } else if (xdotool_ != 0 && steady_clock::now() - clickedAt_ > std::chrono::seconds(60)) {
            app_.Shutdown();
        }
    }

    bool reachedOptions = false;

  private:
    void Click() {
        clickedAt_ = steady_clock::now();
        std::string title = app_.title;
        const char* argv[] = {"xdotool",   "search",   "--sync", "--name", title.c_str(),
                              "mousemove", "--window", "%1",     "320",    "713",
                              "click",     "1",        nullptr};
        if (posix_spawnp(&xdotool_, "xdotool", nullptr, nullptr, const_cast<char**>(argv),
                         environ) != 0)
            xdotool_ = -1;
    }

    Quilo::ZurerEzaBase& app_;
    pid_t xdotool_ = 0;
    int titleUpdates_ = 0;
    steady_clock::time_point clickedAt_;
};

class ClickedGame : public Quilo::testing::FakeClockHolder, public GameApp {
  public:
    ClickedGame() : GameApp(clock), clicker(*this) {
        // A title of its own, so xdotool finds this window among any others.
        title = "Quick Click Test " + std::to_string(getpid());
    }
    ~ClickedGame() override { GetWidgetManager().RemoveChild(&clicker); }

    void ReadCommandLine() override {}
    // The splash asks for full screen; a bare X server without a window manager leaves
    // the window as it was, so the game stays in its window and clicks land where meant.
    using GameApp::ChangeDisplayMode;
    void ChangeDisplayMode(bool, bool hardware3D, bool force) override {
        GameApp::ChangeDisplayMode(true, hardware3D, force);
    }
    void OnLoadingFinished() override {
        GameApp::OnLoadingFinished();
        GetWidgetManager().AddChild(&clicker);
    }

    Clicker clicker;
};

TEST(QuickClickWindowTest, APressAndReleaseBetweenTwoUpdatesStillClicks) {
    Quilo::testing::PrivateDisplay display;
    if (!display.Ready()) GTEST_SKIP() << "needs Xvfb";
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Quilo::testing::ScratchFolder userFolders;
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"})
        setenv(variable, userFolders.Root().c_str(), 1);
    std::filesystem::current_path(std::filesystem::path(ZUBBOS_DATA_DIR).parent_path());

    auto game = std::make_unique<ClickedGame>();
    game->Init();
    game->Start();
    EXPECT_TRUE(game->clicker.reachedOptions);
    game.reset();
}

} // namespace
