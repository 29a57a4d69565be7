// The play screen's entry points: its per-tick set-up, the per-tick creature counters,
// and the play pass that advances and draws one frame of a level.
#include "game/play/Play.h"

#include "game/play/Creatures.h"
#include "game/play/LevelCourse.h"
#include "game/play/PlayerTools.h"
#include "game/play/TileRules.h"
#include "game/play/Tiles.h"

#include "game/GameApp.h"

#include "graphics/MemoryImage.h"

namespace {

// The status picture is drawn flush with the right edge, at kGameWidth - 290.
constexpr int kStatusPanelWidth = 290;

// Draws every grid cell as the sprite cel numbered by its tile code, except floor, wall, home and
// unused codes; the home is drawn by HomeStep.
void TilePass(PlayFrame& frame) {
    for (int row = 0; row < kGridRows; ++row) {
        for (int column = 0; column < kGridColumns; ++column) {
            const int code = frame.state.playGrid[CellIndex(column, row)];
            if (code == kTileFloor || code == kTileWall || code == kTileHome ||
                code == kTileUnused) {
                continue;
            }
            frame.DrawCel(code, CellToPixel(column), CellToPixel(row));
        }
    }
}

} // namespace

// On the first tick after entering, StartLevel runs with no graphics context, so only the state
// changes.
void UpdatePlayScreen(Board& board) {
    if (gameState.screenEntering) {
        PlayFrame frame{gameState, board, nullptr};
        StartLevel(frame);
    }
    board.ApplyScreenMode(!gameState.fullScreen);
}

void AdvancePlayCounters() {
    for (Creature& creature : gameState.creatures)
        ++creature.animNow;
}

// The order matters. Tiles come first and banners and buttons last, so later passes draw over
// earlier ones. HomeStep sets homeX and homeY before RocketAndCompletion places the rocket. The
// status panel is drawn before the palette, countdown and level name.
void PlayPass(Board& board, Quilo::Graphics& g) {
    PlayFrame frame{gameState, board, &g};
    TilePass(frame);
    HomeStep(frame);
    CreaturePass(frame);
    BreakBlocks(frame);
    UseTransporters(frame);
    UseSwitches(frame);
    UseConverters(frame);
    ArriveHome(frame);
    AnimateSparkles(frame);
    AnimatePuffs(frame);
    RocketAndCompletion(frame);
    GridCursor(frame);
    frame.DrawPicture(board.statusImage.get(), kGameWidth - kStatusPanelWidth, 0);
    ToolPalette(frame);
    TakeClocks(frame);
    Countdown(frame);
    LevelName(frame);
    PhaseBanners(frame);
    PanelButtons(frame);
}
