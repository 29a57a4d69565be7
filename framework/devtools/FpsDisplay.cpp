/*
 * Keeps the readout's text and a box already drawn for it, redrawing a box only when its text
 * changes, so DrawOnto only copies boxes onto the screen each frame. In mode 1, CountFrame shows
 * the pointer position. In any other mode it counts frames over a period of at least one second;
 * when the period ends it shows the rounded rate and starts a new period at that tick.
 */
#include "framework/devtools/FpsDisplay.h"

#include "graphics/Graphics.h"
#include "graphics/SysFont.h"

#include <cstdio>

namespace Quilo {

namespace {

// The demo-time box stands this much higher than the frame-rate box.
constexpr int kDemoTimeRise = 15;

} // namespace

FpsDisplay::FpsDisplay() : font_(std::make_unique<SysFont>("Tahoma", 8, 0)) {
    text_ = "FPS: 0";
    Render(box_, text_);
}

FpsDisplay::~FpsDisplay() = default;

void FpsDisplay::Render(MemoryImage& box, const std::string& text) {
    box.Create(kBoxWidth, font_->GetHeight() + 4);
    Graphics g(box);
    g.SetColor({0, 0, 0, 255});
    g.FillRect(0, 0, box.GetWidth(), box.GetHeight());
    g.SetFont(font_.get());
    g.SetColor({255, 255, 255, 255});
    g.DrawString(text, 2, 2 + font_->GetAscent());
}

void FpsDisplay::CountFrame(uint32_t nowMs, int mode, int pointerX, int pointerY) {
    char text[32];
    if (mode == 1) {
        std::snprintf(text, sizeof text, "%d,%d", pointerX, pointerY);
        // The box is redrawn only when the pointer actually moved.
        if (text_ != text) {
            text_ = text;
            Render(box_, text_);
        }
        return;
    }
    if (!started_) {
        started_ = true;
        // The first counted frame opens the first period.
        periodStartMs_ = nowMs;
        frames_ = 0;
    }
    ++frames_;
    // Unsigned subtraction stays correct across the clock's wrap.
    const uint32_t elapsed = nowMs - periodStartMs_;
    if (elapsed < 1000) return;
    // Rounds to the nearest whole number: 61 frames in 1016 ms gives (61000 + 508) / 1016 = 60.
    const int fps = int((int64_t(frames_) * 1000 + elapsed / 2) / elapsed);
    std::snprintf(text, sizeof text, "FPS: %d", fps);
    text_ = text;
    Render(box_, text_);
    frames_ = 0;
    periodStartMs_ = nowMs;
}

void FpsDisplay::SetDemoTimeLeft(const std::string& text) {
    if (text == demoTimeText_) return;
    demoTimeText_ = text;
    // Empty text leaves the old box undrawn, and DrawOnto then skips it.
    if (!text.empty()) Render(demoTimeBox_, text);
}

void FpsDisplay::DrawOnto(Image& screen, int gameWidth, int gameHeight) {
    Graphics g(screen);
    const int boxY = gameHeight - box_.GetHeight() - kMargin;
    g.DrawImage(box_, gameWidth - box_.GetWidth() - kMargin, boxY);
    if (!demoTimeText_.empty()) {
        g.DrawImage(demoTimeBox_, gameWidth - demoTimeBox_.GetWidth() - kMargin,
                    boxY - kDemoTimeRise);
    }
}

} // namespace Quilo
