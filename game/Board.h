// Board: the one full-screen widget of the game. It runs every screen: each tick Update
// runs the current screen's logic (GameState::screen), advances the twelve tick counters
// and asks for a repaint; Draw paints the current screen, and during play runs the play
// pass. The input handlers only record the pointer and pending presses; buttons are
// rectangles hit-tested in the next Update.
//
// Ownership: the board owns its pictures (released by the quit screen, not the
// destructor); it borrows the application (`app`), which owns the board. A picture that
// fails to load stays empty and draws nothing.
#pragma once

#include "game/BoardTimer.h"
#include "game/SoundId.h"

#include <array>
#include <cstdint>
#include <memory>

namespace Quilo {
class Graphics;
class MemoryImage;
} // namespace Quilo
class GameApp;

class Board {
  public:
    explicit Board(GameApp* owner);
    ~Board();
    Board(const Board&) = delete;
    Board& operator=(const Board&) = delete;

    // Sound calls of the game. All but the "Always" forms are made only while
    // gameState.soundOn is set.
    void PlaySound(SoundId id);
    void LoopSound(SoundId id);
    void StopSound(SoundId id);
    void StopSoundAlways(SoundId id);
    void StopAllSoundsAlways();

    // Replaces `slot` by the picture at `path`, reduced to palette form; the slot ends
    // up empty when the picture cannot be loaded.
    void LoadPicture(std::unique_ptr<Quilo::MemoryImage>& slot, const char* path);

    GameApp* app;
    // Last pointer position in board coordinates.
    int32_t mouseX = 0;
    int32_t mouseY = 0;
    // A left / right press that no button has consumed yet.
    bool leftDown = false;
    bool rightDown = false;
    std::array<BoardTimer, kBoardTimerCount> timers{};
    // The current screen's full-screen picture, replaced on every screen change.
    std::unique_ptr<Quilo::MemoryImage> background;
    // Persistent pictures, loaded by the publisher splash.
    std::unique_ptr<Quilo::MemoryImage> ovalImage;
    std::unique_ptr<Quilo::MemoryImage> ringImage;
    std::unique_ptr<Quilo::MemoryImage> buttonImage;
    std::unique_ptr<Quilo::MemoryImage> spritesImage;
    std::unique_ptr<Quilo::MemoryImage> rocketImage;
    std::unique_ptr<Quilo::MemoryImage> bannersImage;
    std::unique_ptr<Quilo::MemoryImage> statusImage;
};
