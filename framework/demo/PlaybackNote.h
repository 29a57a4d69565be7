// PlaybackNote: a line a playback has for its watcher (the recording has run out), shown
// in a box at the top of the game's picture for a few seconds. It is drawn into the screen
// image after each frame, as the frame-rate readout is, so it is never part of the game's
// own picture and changes nothing in the run. Owns its font and box; a note whose font
// cannot be had is still kept and shown as an empty box.
#pragma once

#include "graphics/MemoryImage.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Quilo {

class Font;

class PlaybackNote {
  public:
    // Shown until the tick `untilMs` (the application's clock).
    PlaybackNote(std::string text, uint32_t untilMs);
    ~PlaybackNote();

    const std::string& Text() const { return text_; }
    // True once its time is over (ticks compared across the wrap).
    bool Over(uint32_t nowMs) const { return int32_t(nowMs - untilMs_) >= 0; }
    // Draws the box centred at the top of `screen`, a game area `gameWidth` wide.
    void DrawOnto(Image& screen, int gameWidth);

  private:
    std::unique_ptr<Font> font_;
    MemoryImage box_;
    std::string text_;
    uint32_t untilMs_;
};

} // namespace Quilo
