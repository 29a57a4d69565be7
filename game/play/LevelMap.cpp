// The level map: a full-screen picture of the route through the planets with a blinking
// ring on the current level; after a fixed time it starts the level.
#include "game/play/Play.h"

#include "game/Board.h"
#include "game/GameAssets.h"
#include "game/GameState.h"

#include <array>

namespace {

constexpr int32_t kMapTime = 500;
constexpr int32_t kBlinkPeriod = 20;

struct MarkerPosition {
    int32_t x;
    int32_t y;
};
// Top-left corner of the ring for levels 1 to 20.
constexpr std::array<MarkerPosition, 20> kMarkers = {{
    {192, 256}, {256, 160}, {224, 64},  {128, 32},  {32, 96},   {0, 192},   {0, 320},
    {64, 448},  {160, 544}, {288, 608}, {416, 640}, {544, 640}, {672, 608}, {800, 544},
    {832, 416}, {832, 256}, {736, 160}, {608, 160}, {512, 224}, {448, 320},
}};

} // namespace

void UpdateSelectScreen(Board& board) {
    GameState& state = gameState;
    if (state.screenEntering) {
        board.LoadPicture(board.background, kSelectPicture);
        state.screenEntering = false;
        board.timers[kScreenTimer].Mark();
        board.timers[kMarkerBlinkTimer].Mark();
        board.PlaySound(SoundId::Select);
    }
    // Levels without a marker position keep the last one.
    if (state.level >= 1 && state.level <= int32_t(kMarkers.size())) {
        state.markerX = kMarkers[state.level - 1].x;
        state.markerY = kMarkers[state.level - 1].y;
    }
    if (board.timers[kMarkerBlinkTimer].Measure() > kBlinkPeriod) {
        board.timers[kMarkerBlinkTimer].Mark();
        state.markerBlink = !state.markerBlink;
    }
    if (board.timers[kScreenTimer].Measure() > kMapTime) {
        // A press held over from the map must not act on the first frame of play.
        board.leftDown = false;
        state.screenEntering = true;
        state.screen = Screen::Play;
    }
}
