// FpsDisplay: the developer's frame-rate readout (F3 after Ctrl+Alt+D), drawn into the
// bottom-right corner of the screen image after each frame. Mode 0 shows "FPS: n", the
// frames counted over the last second or more; mode 1 shows the last pointer position
// "x,y". White text on black in the system font "Tahoma" at 8 points, in a box 50 pixels
// wide and the font's height + 4 high, 10 pixels from the edges. During a demo playback a
// second box, 15 pixels higher, shows the playback time still to come. Owns its font and
// boxes.
#pragma once

#include "graphics/MemoryImage.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Quilo {

class Font;
class Image;

class FpsDisplay {
  public:
    static constexpr int kBoxWidth = 50;
    static constexpr int kMargin = 10;

    FpsDisplay();
    ~FpsDisplay();

    // Once per frame attempt, `nowMs` from a millisecond clock.
    void CountFrame(uint32_t nowMs, int mode, int pointerX, int pointerY);
    // The remaining playback time ("hh:mm:ss"); "" when no demo is playing.
    void SetDemoTimeLeft(const std::string& text);
    // Draws the box (and the demo-time box) into the corner of `screen`, a game area of
    // width x height.
    void DrawOnto(Image& screen, int gameWidth, int gameHeight);
    const std::string& Text() const { return text_; }
    const std::string& DemoTimeLeft() const { return demoTimeText_; }

  private:
    void Render(MemoryImage& box, const std::string& text);

    std::unique_ptr<Font> font_;
    MemoryImage box_;
    std::string text_;
    MemoryImage demoTimeBox_;
    std::string demoTimeText_;
    int frames_ = 0;
    uint32_t periodStartMs_ = 0;
    bool started_ = false;
};

} // namespace Quilo
