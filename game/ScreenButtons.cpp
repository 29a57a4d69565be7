/*
 * Hit tests for the front-end buttons. A row button sets the shared hover mark while the pointer
 * is over it, then passes its box to the press test.
 */
#include "game/ScreenButtons.h"

#include "game/Board.h"

void ClearHoverMark() {
    gameState.hoverX = 0;
    gameState.hoverY = 0;
    gameState.hoverShown = false;
}

bool BoxPressed(Board& board, const HitBox& box) {
    if (!board.leftDown || !StrictlyInside(box, board.mouseX, board.mouseY)) return false;
    // Consuming the press stops the same click from firing a second button in this update.
    board.leftDown = false;
    return true;
}

bool RowButtonPressed(Board& board, const RowButton& button) {
    if (!StrictlyInside(RowButtonBox(button), board.mouseX, board.mouseY)) return false;
    gameState.hoverX = button.markX;
    gameState.hoverY = kBottomRowMarkY;
    gameState.hoverShown = true;
    return BoxPressed(board, RowButtonBox(button));
}
