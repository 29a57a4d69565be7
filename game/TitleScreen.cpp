/*
 * Runs the title screen. On entry it loads the title picture and resets the level to 1 unless
 * autoContinue is set. It also unpauses and starts the title tune when sound is on and the tune is
 * not already flagged as playing. Each update tests the five bottom-row buttons; the play button
 * goes through StartPlaying, and the others click and switch screen.
 */
#include "game/Board.h"
#include "game/FrontScreens.h"
#include "game/GameApp.h"
#include "game/GameAssets.h"
#include "game/ScreenButtons.h"

#include "graphics/Graphics.h"
#include "graphics/ImageFont.h"

#include <array>

namespace {

// Tested left to right; the first one starts playing at the current level.
constexpr std::array<RowButton, 5> kTitleButtons = {{
    {64, 32, Screen::Select},
    {256, 225, Screen::Options},
    {448, 416, Screen::Help},
    {640, 609, Screen::Credits},
    {832, 800, Screen::EndGame},
}};

// Stopping the tune and clearing titleMusicOn lets the next title entry start it again; the select
// screen's marker restarts at 0,0, not blinking.
void StartPlaying(Board& board) {
    board.StopSound(SoundId::Title);
    board.PlaySound(SoundId::Click);
    gameState.titleMusicOn = false;
    gameState.markerX = 0;
    gameState.markerY = 0;
    gameState.markerBlink = false;
    SwitchScreen(Screen::Select);
}

constexpr const char* kNoSoundNote = "No sound: no audio device could be opened";
constexpr int32_t kNoSoundNoteY = 30;

} // namespace

void UpdateTitleScreen(Board& board) {
    if (gameState.screenEntering) {
        EnterScreen(board, kTitlePicture);
        if (!gameState.autoContinue) gameState.level = 1;
        gameState.paused = false;
        // The tune keeps playing across options, help and credits; it restarts only
        // after something stopped it.
        if (gameState.soundOn && !gameState.titleMusicOn) {
            board.PlaySound(SoundId::Title);
            gameState.titleMusicOn = true;
        }
    }
    ClearHoverMark();
    for (const RowButton& button : kTitleButtons) {
        if (!RowButtonPressed(board, button)) continue;
        if (button.target == Screen::Select) {
            StartPlaying(board);
        } else {
            board.PlaySound(SoundId::Click);
            SwitchScreen(button.target);
        }
        // At most one button acts per update, the leftmost one under the pointer.
        break;
    }
}

void DrawTitleOverlay(Board& board, Quilo::Graphics& g) {
    if (!board.SoundDeviceMissing()) return;
    Quilo::ImageFont* font = board.app->smallFont.get();
    if (!font) return;
    g.SetFont(font);
    // Centred horizontally: on a 1024-wide board, a 400-pixel note starts at x = 312.
    DrawShadowedText(g, kNoSoundNote, (board.width - font->StringWidth(kNoSoundNote)) / 2,
                     kNoSoundNoteY);
}
