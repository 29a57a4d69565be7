/*
 * Runs the help and credits pages, which work alike. On entry each loads its picture once. Each
 * update then clears the hover mark, and the centre bottom button plays a click and returns to the
 * title.
 */
#include "game/Board.h"
#include "game/FrontScreens.h"
#include "game/GameAssets.h"
#include "game/ScreenButtons.h"

#include "graphics/Graphics.h"

namespace {

// A page with one button back to the title.
void UpdatePage(Board& board, const char* picture) {
    if (gameState.screenEntering) EnterScreen(board, picture);
    ClearHoverMark();
    if (RowButtonPressed(board, kBackToTitleButton)) {
        board.PlaySound(SoundId::Click);
        SwitchScreen(Screen::Title);
    }
}

} // namespace

void EnterScreen(Board& board, const char* picture) {
    board.LoadPicture(board.background, picture);
    // Cleared so the picture loads only in the first update of a screen; the screen timer restarts
    // from this tick.
    gameState.screenEntering = false;
    board.timers[kScreenTimer].Mark();
}

void UpdateHelpScreen(Board& board) {
    UpdatePage(board, kHelpPicture);
}

void UpdateCreditsScreen(Board& board) {
    UpdatePage(board, kCreditsPicture);
}

void DrawShadowedText(Quilo::Graphics& g, const char* text, int32_t x, int32_t y) {
    // A black copy one pixel left and one pixel down sits under the white text as its shadow.
    g.SetColor(Quilo::Color{0, 0, 0, 255});
    g.DrawString(text, x - 1, y + 1);
    g.SetColor(Quilo::Color{255, 255, 255, 255});
    g.DrawString(text, x, y);
}
