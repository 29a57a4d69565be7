#include "game/Board.h"
#include "game/FrontScreens.h"
#include "game/GameAssets.h"
#include "game/GameState.h"

namespace {

// How long the splash shows after loading, in ticks.
constexpr int32_t kSplashTicks = 500;
constexpr double kMusicVolume = 100.0;

void LoadEverything(Board& board) {
    board.LoadPersistentPictures();
    board.LoadSounds();
    board.SetMusicVolume(kMusicVolume);
}

} // namespace

void UpdatePublisherScreen(Board& board) {
    if (gameState.screenEntering) {
        gameState.soundOn = true;
        gameState.fullScreen = true;
        gameState.paused = false;
        board.ApplyScreenMode(false);
        LoadEverything(board);
        // The start-up jingle: both parts start in the same tick.
        board.PlaySound(SoundId::Complete);
        board.PlaySound(SoundId::Kzubbo);
        gameState.screenEntering = false;
        board.timers[kScreenTimer].Mark();
    }
    if (board.timers[kScreenTimer].Measure() > kSplashTicks) SwitchScreen(Screen::Title);
}
