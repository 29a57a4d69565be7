/*
 * Drawing helpers for PlayFrame that skip silently when there is no context, picture or font, plus
 * the timer test that the play rules share.
 */
#include "game/play/PlayFrame.h"

#include "game/GameApp.h"

#include "graphics/Graphics.h"
#include "graphics/ImageFont.h"
#include "graphics/MemoryImage.h"

// The test is strictly greater: with period 2, an elapsed 2 does not fire, while 3 fires and
// re-marks, so the next period counts from this call.
bool TimerFires(BoardTimer& timer, int32_t period) {
    if (timer.Measure() <= period) return false;
    timer.Mark();
    return true;
}

void PlayFrame::DrawCel(int cel, int x, int y) {
    if (g && board.spritesImage) g->DrawCel(*board.spritesImage, x, y, cel);
}

void PlayFrame::DrawPicture(Quilo::Image* image, int x, int y) {
    if (g && image) g->DrawImage(*image, x, y);
}

void PlayFrame::DrawBanner(int cel, int x, int y) {
    if (g && board.bannersImage) g->DrawCel(*board.bannersImage, x, y, cel);
}

void PlayFrame::FillRect(int x, int y, int width, int height, const Quilo::Color& color) {
    if (!g) return;
    // DrawText also sets a colour on the same context, so each call sets its own before drawing.
    g->SetColor(color);
    g->FillRect(x, y, width, height);
}

void PlayFrame::DrawText(Quilo::ImageFont* font, const char* text, int x, int y,
                         const Quilo::Color& color) {
    if (!g || !font) return;
    g->SetFont(font);
    g->SetColor(color);
    g->DrawString(text, x, y);
}

int PlayFrame::TextWidth(Quilo::ImageFont* font, const char* text) {
    return font ? font->StringWidth(text) : 0;
}

// Null when the board has no app; DrawText then draws nothing.
Quilo::ImageFont* PlayFrame::SmallFont() const {
    return board.app ? board.app->smallFont.get() : nullptr;
}

Quilo::ImageFont* PlayFrame::LargeFont() const {
    return board.app ? board.app->largeFont.get() : nullptr;
}
