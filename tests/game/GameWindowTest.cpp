// The whole game in its window, on a fake clock: real start-up with the generated data,
// the way into a level through the menus (the title's start button, or the options page
// and the passcode of the level before), the level map, and the level won by the same
// clicks as its play script, all arriving as window events through the platform queue.
// Runs on SDL's dummy video driver unless one is chosen (SDL_VIDEODRIVER=x11 shows it
// on a real display).
#include "../support/FakeClockHolder.h"
#include "../support/ScratchFolder.h"
#include "../support/ScriptedInput.h"
#include "framework/widgets/Widget.h"
#include "game/GameApp.h"
#include "game/GameState.h"
#include "game/Passcodes.h"
#include "game/play/PlayScript.h"
#include "graphics/DDInterface.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

// Menu clicks, in game coordinates.
constexpr SDL_Point kStartButton = {128, 713};
constexpr SDL_Point kOptionsButton = {320, 713};
constexpr SDL_Point KeypadDigit(int digit) {
    return {382 + 64 * (digit - 1), 496};
}

// The clicks that lead from the title into `level`: start for the first, else the
// options page and the passcode shown after the level before.
std::vector<SDL_Point> MenuClicksTo(int level) {
    if (level == 1) return {kStartButton};
    std::vector<SDL_Point> clicks = {kOptionsButton};
    for (const int digit : *PasscodeForLevel(level - 1))
        clicks.push_back(KeypadDigit(digit));
    return clicks;
}

// Far more updates than a level's script and the screens around it need.
constexpr int kUpdateLimit = 20000;

// Watches the game once per update (after the board, being added later) and pushes the
// window events that the next update will see: the menu clicks, one press and release at
// a time on a screen that has run its entry step, then the script's events of each play
// tick.
class ScriptedPlayer : public Quilo::Widget {
  public:
    ScriptedPlayer(Quilo::ZurerEzaBase& app, std::vector<SDL_Point> menuClicks,
                   std::vector<ScriptEvent> script)
        : app_(app), menuClicks_(std::move(menuClicks)), script_(std::move(script)) {}

    void Update() override {
        Widget::Update();
        if (++updates_ > kUpdateLimit) app_.Shutdown();
        if (!playing_) {
            ClickThroughMenus();
            playing_ = gameState.screen == Screen::Play;
        }
        if (!playing_) return;
        if (gameState.screen != Screen::Play) {
            app_.Shutdown();
            return;
        }
        if (gameState.phase == LevelPhase::Complete) sawComplete = true;
        for (; next_ < script_.size() && script_[next_].tick == playTick_; ++next_)
            Quilo::testing::PushScriptEvent(script_[next_], pointer_, [this](int gameX, int gameY) {
                return ToWindow(gameX, gameY);
            });
        ++playTick_;
    }

    bool sawComplete = false;

  private:
    void ClickThroughMenus() {
        const bool onMenu =
            gameState.screen == Screen::Title || gameState.screen == Screen::Options;
        if (buttonDown_) {
            Quilo::testing::PushButton(SDL_BUTTON_LEFT, false, ToWindow(pointer_.x, pointer_.y));
            buttonDown_ = false;
        } else if (nextClick_ < menuClicks_.size() && onMenu && !gameState.screenEntering) {
            pointer_ = menuClicks_[nextClick_];
            ++nextClick_;
            const SDL_Point at = ToWindow(pointer_.x, pointer_.y);
            Quilo::testing::PushMotion(at);
            Quilo::testing::PushButton(SDL_BUTTON_LEFT, true, at);
            buttonDown_ = true;
        }
    }

    // Where a game position is in the window: the picture may be scaled and centred.
    SDL_Point ToWindow(int gameX, int gameY) const {
        const Quilo::Rect& shown = app_.GetDisplay()->GetPresentationRect();
        return {Quilo::MapCoordinate(gameX, 0, kGameWidth, shown.x, shown.width),
                Quilo::MapCoordinate(gameY, 0, kGameHeight, shown.y, shown.height)};
    }

    Quilo::ZurerEzaBase& app_;
    std::vector<SDL_Point> menuClicks_;
    size_t nextClick_ = 0;
    bool buttonDown_ = false;
    std::vector<ScriptEvent> script_;
    size_t next_ = 0;
    int updates_ = 0;
    int playTick_ = 0;
    SDL_Point pointer_ = {0, 0};
    bool playing_ = false;
};

class ScriptedGame : public Quilo::testing::FakeClockHolder, public GameApp {
  public:
    ScriptedGame(std::vector<SDL_Point> menuClicks, std::vector<ScriptEvent> script)
        : GameApp(clock), player(*this, std::move(menuClicks), std::move(script)) {}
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

struct LevelCase {
    int level;
    Screen next;
    int nextLevel;
};

class GameWindowTest : public ::testing::TestWithParam<LevelCase> {};

TEST_P(GameWindowTest, MenusLeadToTheLevelAndItsScriptWinsItInTheWindow) {
    const LevelCase& c = GetParam();
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Settings, caches and the one-copy lock go to a folder of the test's own; the game
    // runs where its data is.
    Quilo::testing::ScratchFolder userFolders;
    setenv("XDG_CONFIG_HOME", userFolders.Root().c_str(), 1);
    setenv("XDG_DATA_HOME", userFolders.Root().c_str(), 1);
    setenv("XDG_RUNTIME_DIR", userFolders.Root().c_str(), 1);
    std::filesystem::current_path(std::filesystem::path(ZUBBOS_DATA_DIR).parent_path());

    auto game = std::make_unique<ScriptedGame>(MenuClicksTo(c.level),
                                               LoadScript(std::string(ZUBBOS_SOURCE_DIR) +
                                                          "/tests/game/scripts/level" +
                                                          std::to_string(c.level) + ".txt"));
    game->Init();
    game->Start();

    EXPECT_TRUE(game->player.sawComplete);
    EXPECT_EQ(gameState.screen, c.next);
    EXPECT_EQ(gameState.level, c.nextLevel);
    game.reset();
}

std::string LevelName(const ::testing::TestParamInfo<LevelCase>& test) {
    return "Level" + std::to_string(test.param.level);
}

INSTANTIATE_TEST_SUITE_P(Levels, GameWindowTest,
                         ::testing::Values(LevelCase{1, Screen::Select, 2},
                                           LevelCase{2, Screen::Select, 3},
                                           LevelCase{3, Screen::EndGame, 3}),
                         LevelName);

} // namespace
