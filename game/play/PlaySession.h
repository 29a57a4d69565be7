// PlaySession: runs the real Board without a window, one update and one drawn frame
// per tick, for the play simulator and the play tests. It builds a headless GameApp
// with a music interface that records the sounds started, points the global game
// record at the chosen level on the play screen, and draws each frame into a 1024 x 768
// image. Pictures and fonts are loaded from Data/ under the working directory when
// present; without them play runs the same and draws nothing for what is missing.
// The session owns the application, the board and the frame; it resets the global
// game record, so only one session may exist at a time.
#pragma once

#include "game/play/PlayScript.h"

#include <memory>
#include <span>
#include <vector>

namespace Quilo {
class MemoryImage;
}
class Board;
class GameApp;
class RecordingMusic;

struct PlaySessionOptions {
    int level = 1;
    bool harder = false;
    // Load the board's pictures (fonts are always tried).
    bool loadData = true;
    // Draw into this 1024 x 768 image (borrowed) instead of the session's own.
    Quilo::MemoryImage* frame = nullptr;
};

class PlaySession {
  public:
    explicit PlaySession(const PlaySessionOptions& options);
    ~PlaySession();
    PlaySession(const PlaySession&) = delete;
    PlaySession& operator=(const PlaySession&) = delete;

    // One tick: feeds `events` to the board's mouse handlers, then runs its Update and
    // its Draw into the frame.
    void Tick(std::span<const ScriptEvent> events);
    // The tick the next Tick call runs (0 before the first).
    int32_t NextTick() const { return nextTick_; }
    // Whether the board is still on the play screen.
    bool Playing() const;
    // The sound ids started (PlaySong) during the last tick, in call order.
    const std::vector<int>& Sounds() const;
    Board& GetBoard();
    Quilo::MemoryImage& Frame() { return *target_; }

  private:
    std::unique_ptr<GameApp> app_;
    RecordingMusic* music_; // owned by app_
    std::unique_ptr<Quilo::MemoryImage> frame_;
    Quilo::MemoryImage* target_; // frame_, or the caller's image
    int32_t nextTick_ = 0;
    int32_t pointerX_ = 0;
    int32_t pointerY_ = 0;
};

// Runs `events` (sorted by tick) for up to `ticks` ticks or until play hands over to
// another screen, calling afterTick(session) after every tick.
template <typename AfterTick>
void RunPlayScript(PlaySession& session, const std::vector<ScriptEvent>& events, int32_t ticks,
                   AfterTick&& afterTick) {
    size_t next = 0;
    while (session.NextTick() < ticks) {
        const size_t first = next;
        while (next < events.size() && events[next].tick <= session.NextTick())
            ++next;
        session.Tick(std::span<const ScriptEvent>(events).subspan(first, next - first));
        afterTick(session);
        if (!session.Playing()) return;
    }
}
