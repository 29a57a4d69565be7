// The whole game in its window, on a fake clock: real start-up with the generated data,
// the title's start button, the level map, and a level won by the same clicks as its play
// script, all arriving as window events through the platform queue. Runs on SDL's dummy
// video driver unless one is chosen (SDL_VIDEODRIVER=x11 shows it on a real display).
#include "../support/ScratchFolder.h"
#include "framework/Widget.h"
#include "game/GameApp.h"
#include "game/GameState.h"
#include "game/play/PlayScript.h"
#include "graphics/DDInterface.h"
#include "platform/FakeClock.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

// The title's start button, in game coordinates.
constexpr int kStartButtonX = 128;
constexpr int kStartButtonY = 713;
// Far more updates than a level's script and the screens around it need.
constexpr int kUpdateLimit = 20000;

// Watches the game once per update (after the board, being added later) and pushes the
// window events that the next update will see: a click on the title's start button, then
// the script's events of each play tick.
class ScriptedPlayer : public Quilo::Widget {
  public:
    ScriptedPlayer(Quilo::ZurerEzaBase& app, std::vector<ScriptEvent> script)
        : app_(app), script_(std::move(script)) {}

    void Update() override {
        Widget::Update();
        if (++updates_ > kUpdateLimit) app_.Shutdown();
        if (!playing_) {
            if (startState_ == StartButton::Waiting && gameState.screen == Screen::Title &&
                !gameState.screenEntering) {
                PushMotion(kStartButtonX, kStartButtonY);
                PushButton(SDL_BUTTON_LEFT, true, kStartButtonX, kStartButtonY);
                startState_ = StartButton::Pressed;
            } else if (startState_ == StartButton::Pressed) {
                PushButton(SDL_BUTTON_LEFT, false, kStartButtonX, kStartButtonY);
                startState_ = StartButton::Released;
            }
            playing_ = gameState.screen == Screen::Play;
        }
        if (!playing_) return;
        if (gameState.screen != Screen::Play) {
            app_.Shutdown();
            return;
        }
        if (gameState.phase == LevelPhase::Complete) sawComplete = true;
        for (; next_ < script_.size() && script_[next_].tick == playTick_; ++next_)
            Push(script_[next_]);
        ++playTick_;
    }

    bool sawComplete = false;

  private:
    // Where a game position is in the window: the picture may be scaled and centred.
    SDL_Point ToWindow(int gameX, int gameY) const {
        const Quilo::Rect& shown = app_.GetDisplay()->GetPresentationRect();
        return {shown.x + gameX * shown.width / kGameWidth,
                shown.y + gameY * shown.height / kGameHeight};
    }

    void PushMotion(int gameX, int gameY) {
        const SDL_Point at = ToWindow(gameX, gameY);
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.x = at.x;
        event.motion.y = at.y;
        SDL_PushEvent(&event);
    }

    void PushButton(Uint8 button, bool down, int gameX, int gameY) {
        const SDL_Point at = ToWindow(gameX, gameY);
        SDL_Event event{};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.button = button;
        event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = at.x;
        event.button.y = at.y;
        SDL_PushEvent(&event);
    }

    void Push(const ScriptEvent& event) {
        switch (event.kind) {
        case ScriptEvent::Kind::Move:
            x_ = event.x;
            y_ = event.y;
            PushMotion(x_, y_);
            break;
        case ScriptEvent::Kind::LeftDown:
        case ScriptEvent::Kind::LeftUp:
            PushButton(SDL_BUTTON_LEFT, event.kind == ScriptEvent::Kind::LeftDown, x_, y_);
            break;
        case ScriptEvent::Kind::RightDown:
        case ScriptEvent::Kind::RightUp:
            PushButton(SDL_BUTTON_RIGHT, event.kind == ScriptEvent::Kind::RightDown, x_, y_);
            break;
        }
    }

    Quilo::ZurerEzaBase& app_;
    std::vector<ScriptEvent> script_;
    size_t next_ = 0;
    int updates_ = 0;
    int playTick_ = 0;
    int x_ = 0;
    int y_ = 0;
    enum class StartButton { Waiting, Pressed, Released } startState_ = StartButton::Waiting;
    bool playing_ = false;
};

struct FakeClockHolder {
    Quilo::FakeClock clock;
};

class ScriptedGame : public FakeClockHolder, public GameApp {
  public:
    explicit ScriptedGame(std::vector<ScriptEvent> script)
        : GameApp(clock), player(*this, std::move(script)) {}
    ~ScriptedGame() override { GetWidgetManager().RemoveChild(&player); }

    // The test runner's own arguments are not the game's.
    void ReadCommandLine() override {}
    void OnLoadingFinished() override {
        GameApp::OnLoadingFinished();
        GetWidgetManager().AddChild(&player);
    }

    ScriptedPlayer player;
};

std::vector<ScriptEvent> LoadScript(const std::string& path) {
    std::ifstream file(path);
    std::string error;
    auto script = ParsePlayScript(file, error);
    EXPECT_TRUE(script) << error;
    return script ? *script : std::vector<ScriptEvent>{};
}

TEST(GameWindow, TitleStartAndLevelOneWonByItsScriptInTheWindow) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Settings, caches and the one-copy lock go to a folder of the test's own; the game runs where
    // its data is.
    Quilo::testing::ScratchFolder userFolders;
    setenv("XDG_CONFIG_HOME", userFolders.Root().c_str(), 1);
    setenv("XDG_DATA_HOME", userFolders.Root().c_str(), 1);
    setenv("XDG_RUNTIME_DIR", userFolders.Root().c_str(), 1);
    std::filesystem::current_path(std::filesystem::path(ZUBBOS_DATA_DIR).parent_path());

    auto game = std::make_unique<ScriptedGame>(
        LoadScript(std::string(ZUBBOS_SOURCE_DIR) + "/tests/game/scripts/level1.txt"));
    game->Init();
    game->Start();

    EXPECT_TRUE(game->player.sawComplete);
    EXPECT_EQ(gameState.screen, Screen::Select);
    EXPECT_EQ(gameState.level, 2);
    game.reset();
}

} // namespace
