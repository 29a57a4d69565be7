// PlayFrame: what one frame of play works on. It borrows the global record's fields,
// the board (its timers, pointer state, pictures and sound calls) and, when the frame is
// drawn, a graphics context. Every play step takes a PlayFrame, so the rules run the
// same with or without drawing: with no graphics context, or a picture or font that
// failed to load, the drawing calls do nothing and the rules still advance.
#pragma once

#include "game/Board.h"
#include "game/GameState.h"

#include <cstdint>

namespace Quilo {
class Graphics;
class Image;
class ImageFont;
struct Color;
} // namespace Quilo

// The board timers play uses (timers 2 to 11).
enum class PlayTimer : int {
    Home = 2,
    CursorBlink = 3,
    BlockBreaking = 4,
    Sparkles = 5,
    UsedConverters = 6,
    Banners = 7,
    Puffs = 8,
    RocketFlame = 9,
    Countdown = 10,
    CreatureStep = 11,
};
constexpr int kFirstPlayTimerIndex = 2;
constexpr int kLastPlayTimerIndex = 11;

// Fires a rule with period P: measures the timer and, when elapsed > period, marks it.
bool TimerFires(BoardTimer& timer, int32_t period);

struct PlayFrame {
    GameState& state;
    Board& board;
    Quilo::Graphics* g; // null: nothing is drawn

    BoardTimer& Timer(PlayTimer which) { return board.timers[static_cast<int>(which)]; }

    // Drawing; each does nothing when there is no context or the picture is missing.
    void DrawCel(int cel, int x, int y);
    void DrawPicture(Quilo::Image* image, int x, int y);
    void DrawBanner(int cel, int x, int y);
    void FillRect(int x, int y, int width, int height, const Quilo::Color& color);
    void DrawText(Quilo::ImageFont* font, const char* text, int x, int y,
                  const Quilo::Color& color);
    // The text's advance width in `font`; 0 without a font.
    static int TextWidth(Quilo::ImageFont* font, const char* text);
    Quilo::ImageFont* SmallFont() const;
    Quilo::ImageFont* LargeFont() const;
};
