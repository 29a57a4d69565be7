/*
 * Draws the note's picture once, in the constructor: a black box sized to the text plus kPadding
 * on each side, with a white one-pixel border and the text inside. DrawOnto then only copies that
 * box onto the screen.
 */
#include "framework/demo/PlaybackNote.h"

#include "graphics/Graphics.h"
#include "graphics/SysFont.h"

namespace Quilo {
namespace {

// Between the text and the box's edge, and between the box and the picture's top.
constexpr int kPadding = 6;
constexpr int kTopMargin = 12;

} // namespace

PlaybackNote::PlaybackNote(std::string text, uint32_t untilMs)
    : font_(std::make_unique<SysFont>("Tahoma", 10, true)), text_(std::move(text)),
      untilMs_(untilMs) {
    // Text 100 wide and 12 high gives a 112×24 box.
    box_.Create(font_->StringWidth(text_) + 2 * kPadding, font_->GetHeight() + 2 * kPadding);
    Graphics g(box_);
    g.SetColor({0, 0, 0, 255});
    g.FillRect(0, 0, box_.GetWidth(), box_.GetHeight());
    g.SetColor({255, 255, 255, 255});
    g.DrawRect(0, 0, box_.GetWidth() - 1, box_.GetHeight() - 1);
    g.SetFont(font_.get());
    g.DrawString(text_, kPadding, kPadding + font_->GetAscent());
}

PlaybackNote::~PlaybackNote() = default;

void PlaybackNote::DrawOnto(Image& screen, int gameWidth) {
    Graphics g(screen);
    // The box is centred on the game area's width, not the screen's.
    g.DrawImage(box_, (gameWidth - box_.GetWidth()) / 2, kTopMargin);
}

} // namespace Quilo
