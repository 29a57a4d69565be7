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

#include "framework/widgets/Widget.h"
#include "game/BoardTimer.h"
#include "game/SoundId.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Quilo {
class Graphics;
class MemoryImage;
class MusicInterface;
} // namespace Quilo
class GameApp;

class Board : public Quilo::Widget {
  public:
    explicit Board(GameApp* owner);
    ~Board() override;
    Board(const Board&) = delete;
    Board& operator=(const Board&) = delete;

    void Update() override;
    void Draw(Quilo::Graphics& g) override;
    // Keys are queued for the next Update, as presses are: the options screen takes its
    // passcode keys from typedKeys; every other screen ignores them.
    void KeyPressed(int key) override;
    void MouseMoved(int px, int py) override;
    void MouseDragged(int px, int py) override;
    using Widget::MousePressed;
    using Widget::MouseReleased;
    // Click codes: 1 left, 2 left double (both count as left), negative right, 3 middle
    // (ignored by the game).
    void MousePressed(int px, int py, int clickCode) override;
    void MouseReleased(int px, int py, int clickCode) override;

    // Sound calls of the game. All but the "Always" forms are made only while
    // gameState.soundOn is set.
    void PlaySound(SoundId id);
    void LoopSound(SoundId id);
    void StopSound(SoundId id);
    void StopSoundAlways(SoundId id);
    void StopAllSoundsAlways();

    // The application's music interface, where every game sound lives; none before the
    // application has created it.
    Quilo::MusicInterface* Music() const;
    // The application has a sound manager and it found no audio device: every sound call
    // is silent whatever gameState.soundOn says.
    bool SoundDeviceMissing() const;
    void SetMusicVolume(double volume);

    // Replaces `slot` by the picture at `path`, reduced to palette form; the slot ends
    // up empty when the picture cannot be loaded.
    void LoadPicture(std::unique_ptr<Quilo::MemoryImage>& slot, const char* path);
    // The eight persistent pictures, in catalogue order, with their cel grids.
    void LoadPersistentPictures();
    // All 24 sounds into the music interface, in id order.
    void LoadSounds();
    // Asks for a windowed or full-screen display, keeping the 3-D setting; the same mode
    // again changes nothing.
    void ApplyScreenMode(bool windowed);
    // Stops and unloads every sound, frees every picture and both fonts, then shuts the
    // application down. The quit screen runs it on its first tick only: pictures and fonts
    // already freed stay freed, but the sound calls would be repeated.
    void ReleaseEverything();

    GameApp* app;
    // Last pointer position in board coordinates.
    int32_t mouseX = 0;
    int32_t mouseY = 0;
    // A left / right press that no button has consumed yet.
    bool leftDown = false;
    bool rightDown = false;
    // A quick click (press and release between two updates) would be gone before any
    // screen looked: its release is held back until one update and its repaint have seen
    // the press. A release after that acts at once.
    struct ReleaseHold {
        bool pressSeen = true;
        bool releaseHeld = false;
    };
    ReleaseHold leftHold;
    ReleaseHold rightHold;
    // Keys pressed since the last Update, oldest first; emptied by every Update. A few
    // are enough for the fastest typist between two updates: the rest are dropped.
    static constexpr std::size_t kMaxTypedKeys = 8;
    std::vector<int> typedKeys;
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
