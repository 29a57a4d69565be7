/*
 * Keeps a small black box of white text for the bottom-right corner of the game picture: frames
 * per second, remeasured after each second of clock time, or in mode 1 the pointer position.
 * Render redraws the box image, and DrawOnto copies it onto the screen.
 */
#include "framework/FpsDisplay.h"

#include "graphics/Graphics.h"
#include "graphics/SysFont.h"

#include <cstdio>

namespace Quilo {

FpsDisplay::FpsDisplay() : font_(std::make_unique<SysFont>("Tahoma", 8, 0)) {
    Render("FPS: 0");
}

FpsDisplay::~FpsDisplay() = default;

void FpsDisplay::Render(const std::string& text) {
    text_ = text;
    box_.Create(kBoxWidth, font_->GetHeight() + 4);
    Graphics g(box_);
    g.SetColor({0, 0, 0, 255});
    g.FillRect(0, 0, box_.GetWidth(), box_.GetHeight());
    g.SetFont(font_.get());
    g.SetColor({255, 255, 255, 255});
    g.DrawString(text, 2, 2 + font_->GetAscent());
}

void FpsDisplay::CountFrame(uint32_t nowMs, int mode, int pointerX, int pointerY) {
    char text[32];
    if (mode == 1) {
        std::snprintf(text, sizeof text, "%d,%d", pointerX, pointerY);
        // Redrawn only when the coordinates change.
        if (text_ != text) Render(text);
        return;
    }
    if (!started_) {
        started_ = true;
        periodStartMs_ = nowMs;
        frames_ = 0;
    }
    ++frames_;
    const uint32_t elapsed = nowMs - periodStartMs_;
    if (elapsed < 1000) return;
    // Rounded to the nearest whole number: 59 frames in 1010 ms gives (59000 + 505) / 1010 = 58.
    const int fps = int((int64_t(frames_) * 1000 + elapsed / 2) / elapsed);
    std::snprintf(text, sizeof text, "FPS: %d", fps);
    Render(text);
    frames_ = 0;
    periodStartMs_ = nowMs;
}

void FpsDisplay::DrawOnto(Image& screen, int gameWidth, int gameHeight) {
    Graphics g(screen);
    g.DrawImage(box_, gameWidth - box_.GetWidth() - kMargin,
                gameHeight - box_.GetHeight() - kMargin);
}

} // namespace Quilo
