/*
 * Handles the player's input during play, once per frame. GridCursor blinks a cursor over floor
 * and arrow cells, writes the selected tool into the cell on a left click and turns an arrow on a
 * right click. ToolPalette selects a tool from the row of buttons and marks the selected one.
 * PanelButtons highlights the side button under the pointer, acts on a click and draws the pause
 * and sound lights. All three read the board's polled pointer position and button flags, and each
 * clears a flag once it acts, so a later step in the same frame does not act on that press again.
 */
#include "game/play/PlayerTools.h"

#include "game/play/Tiles.h"

#include "audio/MusicInterface.h"
#include "graphics/MemoryImage.h"

#include <array>

namespace {

constexpr int32_t kCursorBlinkPeriod = 25;
// 24 cells of 32 pixels make 768; pointer x from 768 on is over the side panel, not the grid.
constexpr int32_t kPlayfieldWidth = kGridColumns * kCellSize;
constexpr int32_t kPaletteTop = 368;
constexpr int32_t kPaletteButtonSize = 32;
constexpr int32_t kPanelLeft = 846;
constexpr int32_t kPanelRight = 942;
constexpr int kPauseIconX = 906;
constexpr int kPauseIconY = 448;
constexpr int kSoundIconX = 906;
constexpr int kSoundIconY = 512;
constexpr double kVolumeOff = 0.0;
constexpr double kVolumeFull = 1.0;

struct PaletteButton {
    int32_t left;
    int32_t tool;
};
// Five 32-pixel buttons side by side from x 816 to 976, all in the row that starts at y 368, with
// the eraser last.
constexpr std::array<PaletteButton, 5> kPalette = {{
    {816, kDirUp},
    {848, kDirDown},
    {880, kDirLeft},
    {912, kDirRight},
    {944, kToolEraser},
}};

enum class PanelAction { Pause, Sound, FullScreen, Title };
struct PanelButton {
    int32_t top;
    int32_t bottom;
    int highlightX;
    int highlightY;
    PanelAction action;
};
// Every panel button spans x 846 to 942 and its own rows; its highlight picture goes 32 pixels
// above its top (Pause: top 448, highlight at y 416).
constexpr std::array<PanelButton, 4> kPanel = {{
    {448, 480, 798, 416, PanelAction::Pause},
    {512, 544, 798, 480, PanelAction::Sound},
    {576, 608, 798, 544, PanelAction::FullScreen},
    {640, 672, 798, 608, PanelAction::Title},
}};

// Every button edge is outside the button.
constexpr bool StrictlyInside(int32_t value, int32_t low, int32_t high) {
    // A pixel on a shared edge hits neither button: x 848 is the right edge of Up (816-848) and
    // the left edge of Down (848-880).
    return low < value && value < high;
}

bool ToolsActive(const GameState& state) {
    // The grid cursor and palette stay idle while the rocket launches, outside the Playing phase
    // or while paused; the panel does not check this, so pause can still be switched off.
    return !state.launching && state.phase == LevelPhase::Playing && !state.paused;
}

void StartLevelTune(PlayFrame& frame) {
    // When the level has no track, nothing is looped.
    if (const auto tune = LevelTrack(frame.state.level)) frame.board.LoopSound(*tune);
}

void Act(PlayFrame& frame, PanelAction action) {
    GameState& state = frame.state;
    Board& board = frame.board;
    switch (action) {
    case PanelAction::Pause:
        state.paused = !state.paused;
        if (Quilo::MusicInterface* music = board.Music()) {
            if (state.paused)
                music->PauseAllSongs();
            else
                music->ResumeAllSongs();
        }
        board.PlaySound(SoundId::Click);
        break;
    // Switching sound off leaves at the break before the click, so no click plays; switching it on
    // restores the volume, restarts the level tune unless paused, then clicks.
    case PanelAction::Sound:
        state.soundOn = !state.soundOn;
        if (!state.soundOn) {
            board.SetMusicVolume(kVolumeOff);
            break;
        }
        board.SetMusicVolume(kVolumeFull);
        if (!state.paused) StartLevelTune(frame);
        board.PlaySound(SoundId::Click);
        break;
    case PanelAction::FullScreen:
        state.fullScreen = !state.fullScreen;
        board.PlaySound(SoundId::Click);
        break;
    case PanelAction::Title:
        // Sounds stop before the click, so the click is not stopped with them.
        board.StopAllSoundsAlways();
        board.PlaySound(SoundId::Click);
        state.titleMusicOn = false;
        state.screenEntering = true;
        state.screen = Screen::Title;
        break;
    }
}

} // namespace

void GridCursor(PlayFrame& frame) {
    GameState& state = frame.state;
    Board& board = frame.board;
    if (!ToolsActive(state)) return;
    // The blink keeps toggling even while the pointer is off the grid.
    if (TimerFires(frame.Timer(PlayTimer::CursorBlink), kCursorBlinkPeriod)) {
        state.cursorBlink ^= 1;
    }
    if (board.mouseX >= kPlayfieldWidth) return;
    const int column = PixelToCell(board.mouseX);
    const int row = PixelToCell(board.mouseY);
    // Off the grid reads as wall, so no cursor shows there.
    const int code = CellAt(state.playGrid, column, row);
    // Walls, blocks and every other special tile show no cursor and cannot be overwritten.
    if (code != kTileFloor && !IsArrow(code)) return;

    frame.DrawCel(kCelCursor + state.cursorBlink, CellToPixel(column), CellToPixel(row));
    TileCode& cell = state.playGrid[CellIndex(column, row)];
    // When both flags are set the left press wins, and rightDown stays set for a later frame.
    if (board.leftDown) {
        cell = TileCode(state.tool);
        board.leftDown = false;
        board.PlaySound(SoundId::Put);
    } else if (board.rightDown) {
        // A right click on floor is consumed without a sound.
        if (IsArrow(cell)) {
            cell = TileCode(TurnClockwise(cell));
            board.PlaySound(SoundId::Rotate);
        }
        board.rightDown = false;
    }
}

void ToolPalette(PlayFrame& frame) {
    GameState& state = frame.state;
    Board& board = frame.board;
    if (!ToolsActive(state)) return;
    for (const PaletteButton& button : kPalette) {
        // Once one button takes the press it clears leftDown, so no other button can take it.
        if (!board.leftDown ||
            !StrictlyInside(board.mouseX, button.left, button.left + kPaletteButtonSize) ||
            !StrictlyInside(board.mouseY, kPaletteTop, kPaletteTop + kPaletteButtonSize)) {
            continue;
        }
        board.PlaySound(SoundId::Click);
        board.leftDown = false;
        state.tool = button.tool;
    }
    // The marker reuses the grid cursor's blinking cel; tool 3 (left) marks the button at x 880.
    for (const PaletteButton& button : kPalette) {
        if (button.tool == state.tool) {
            frame.DrawCel(kCelCursor + state.cursorBlink, button.left, kPaletteTop);
        }
    }
}

void PanelButtons(PlayFrame& frame) {
    GameState& state = frame.state;
    Board& board = frame.board;
    for (const PanelButton& button : kPanel) {
        if (!StrictlyInside(board.mouseX, kPanelLeft, kPanelRight) ||
            !StrictlyInside(board.mouseY, button.top, button.bottom)) {
            continue;
        }
        frame.DrawPicture(board.buttonImage.get(), button.highlightX, button.highlightY);
        // Hovering alone only draws the highlight; a click is cleared before acting, so it cannot
        // act twice.
        if (!board.leftDown) continue;
        board.leftDown = false;
        Act(frame, button.action);
    }
    frame.DrawCel(kCelPauseIcon + (state.paused ? 1 : 0), kPauseIconX, kPauseIconY);
    // Without an audio device the light says what the player hears, not the switch.
    const bool soundHeard = state.soundOn && !board.SoundDeviceMissing();
    frame.DrawCel(kCelSoundIcon + (soundHeard ? 1 : 0), kSoundIconX, kSoundIconY);
}
