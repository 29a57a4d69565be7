// FrontFixture: a fresh game run headless through the real Board, from the first tick of
// the publisher splash. Every tick feeds the pending pointer events to the board's mouse
// handlers, then runs its Update and its Draw into a 1024 x 768 frame, as the main loop
// does (outside play, where drawing changes nothing, only the frames a test looks at). The
// application is a GameApp whose picture loader hands out small solid pictures, one colour per path
// (the sprite sheet one colour per cel), and whose music interface, sound manager and display-mode
// switch record what the board asks of them. The fixture resets the global game record, so one
// fixture exists at a time.
#pragma once

#include "game/Board.h"
#include "game/GameApp.h"
#include "game/GameState.h"
#include "game/SoundId.h"

#include "graphics/MemoryImage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace front {

// Music interface calls in order, as text: "load <id> <path>", "play <id>" (once, from
// the start), "loop <id>", "stop <id>", "stopall", "unloadall", "volume <level>".
using CallLog = std::vector<std::string>;

class LoggingMusic;
class CountingSounds;

// A display-mode request of the board.
struct ModeRequest {
    bool windowed;
    bool force;
    bool operator==(const ModeRequest&) const = default;
};

class FrontApp : public GameApp {
  public:
    std::unique_ptr<Quilo::DDImage> LoadImage(const std::string& path, bool commitBits) override;
    void ChangeDisplayMode(bool windowed, bool hardware3D, bool force) override;
    using GameApp::ChangeDisplayMode;

    std::vector<std::string> loadedPictures;
    // Every picture fails to load, as when the data folder is missing.
    bool picturesMissing = false;
    std::vector<ModeRequest> modeRequests;
};

// The colour of every pixel of the synthetic picture loaded from `path` (never black).
uint32_t PictureColour(const std::string& path);
// The colour of cel `cel` of the synthetic sprite sheet.
uint32_t CelColour(int cel);

class FrontFixture : public ::testing::Test {
  protected:
    FrontFixture();
    ~FrontFixture() override;

    // Runs `ticks` ticks; the pointer events queued since the last tick go into the first.
    void Run(int ticks = 1);
    // Runs ticks until `done` holds, at most maxTicks; returns whether it holds.
    bool RunUntil(const std::function<bool()>& done, int maxTicks);
    // Runs from a fresh board through the splash until the title has run its entry step.
    void ReachTitle();
    // Leaves the current screen for `screen` and runs that screen's entry tick.
    void Enter(Screen screen);
    // Queues a pointer move to (x, y) for the next tick.
    void MoveTo(int x, int y);
    // Queues a move to (x, y) and a press with the click code (1 left, 2 double, -1 right,
    // 3 middle); the press stays down until Release.
    void Press(int x, int y, int clickCode = 1);
    void Release(int clickCode = 1);
    // Moves, presses the left button, runs one tick and releases; returns the music calls
    // made in that tick.
    CallLog Click(int x, int y);
    // Music calls made since the last TakeCalls (or since the fixture started).
    CallLog TakeCalls();
    int FreeAllSoundsCount() const;
    // Whether the recording sound manager says it found an audio device (it does at first).
    void SetSoundDeviceOpen(bool open);

    // Draws the board into the frame without an update.
    void Redraw();
    uint32_t Pixel(int x, int y);
    // Paints the frame white, so that a following Draw shows what it covers.
    void WipeFrame();

    GameState& State() { return gameState; }
    Board& GetBoard() { return *app_->board; }
    FrontApp& App() { return *app_; }

  private:
    // One tick; `draw` asks for the frame even outside play.
    void Step(bool draw);

    struct PointerEvent {
        enum class Kind { Move, Press, Release } kind;
        int x;
        int y;
        int clickCode;
    };

    std::unique_ptr<FrontApp> app_;
    LoggingMusic* music_;    // owned by app_
    CountingSounds* sounds_; // owned by app_
    Quilo::MemoryImage frame_;
    std::vector<PointerEvent> pending_;
    int pointerX_ = 0;
    int pointerY_ = 0;
};

} // namespace front
