#include "game/Board.h"
#include "game/FrontScreens.h"
#include "game/GameApp.h"
#include "game/GameAssets.h"
#include "game/ScreenButtons.h"

namespace {

constexpr RowButton kEndButton = {448, 416, Screen::Quit};

} // namespace

void UpdateEndGameScreen(Board& board) {
    if (gameState.screenEntering) {
        EnterScreen(board, kEndGamePicture);
        // From the start, whether or not the tune is already playing.
        board.PlaySound(SoundId::Title);
    }
    ClearHoverMark();
    if (RowButtonPressed(board, kEndButton)) {
        board.PlaySound(SoundId::Click);
        board.StopSound(SoundId::Title);
        gameState.titleMusicOn = false;
        gameState.level = 1;
        // No entry step: the quit screen has no background and releases everything at
        // once; the frame between shows black only.
        gameState.screen = kEndButton.target;
    }
}

void UpdateQuitScreen(Board& board) {
    // Only the first tick releases: should the application update the board again
    // before it goes, the sounds are not stopped and freed once more.
    if (board.app->IsShuttingDown()) return;
    board.ReleaseEverything();
}
