/*
 * Implements the behaviour every Widget shares. Showing, hiding, disabling and resizing invalidate
 * the affected areas and ask the manager to recheck the pointer. The colour table grows on demand,
 * click codes are turned into (button, click count) pairs, and the text helpers centre, shadow or
 * colour-code strings through Graphics. Hiding and moving use InvalidateWithCover, so whatever lay
 * beneath is repainted. The parts of a call that need a manager are skipped while the widget is
 * outside a managed tree.
 */
#include "framework/widgets/Widget.h"

#include "framework/app/ZurerEzaBase.h"
#include "framework/widgets/WidgetManager.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"

#include <algorithm>
#include <string>

namespace Quilo {

// The widget leaves its parent's list while the object is still whole. Each child then loses its
// back-pointers, but no child is deleted here.
Widget::~Widget() {
    if (parent) parent->RemoveChild(this);
    for (Widget* child : children) {
        child->parent = nullptr;
        child->manager = nullptr;
    }
}

void Widget::SetVisible(bool on) {
    // The early return keeps repeated calls from invalidating and rechecking the pointer again.
    if (visible == on) return;
    visible = on;
    if (on) {
        Invalidate();
    } else {
        // Hiding repaints the siblings the widget covered, since they now show in its place.
        InvalidateWithCover();
    }
    // The widget under the pointer may have changed.
    if (manager) manager->RecheckPointer();
}

void Widget::SetColors(const uint32_t* argb, int count) {
    // The table is replaced, not merged; exactly `count` entries are read.
    colours.clear();
    for (int i = 0; i < count; ++i)
        colours.push_back(Color::FromPacked(argb[i]));
    Invalidate();
}

void Widget::SetColors(const int (*rgb)[3], int count) {
    colours.clear();
    for (int i = 0; i < count; ++i)
        colours.push_back({rgb[i][0], rgb[i][1], rgb[i][2], 255});
    Invalidate();
}

void Widget::SetColor(int index, const Color& color) {
    if (index < 0) return;
    // Setting index 5 on a 2-entry table grows it to 6, leaving entries 2 to 4 as
    // default-constructed Color values.
    if (size_t(index) >= colours.size()) colours.resize(size_t(index) + 1);
    colours[size_t(index)] = color;
    Invalidate();
}

Color Widget::GetColor(int index, const Color& fallback) const {
    if (index < 0 || size_t(index) >= colours.size()) return fallback;
    return colours[size_t(index)];
}

void Widget::SetDisabled(bool on) {
    if (disabled == on) return;
    disabled = on;
    // Disabling tells the manager to forget this widget, so the manager stops treating it as an
    // input target.
    if (on && manager) manager->ForgetWidget(this);
    Invalidate();
    // Re-sending the last pointer position lets the re-enabled widget pick up the hover.
    if (!on && manager && manager->IsPointerInside()) {
        int absX = 0;
        int absY = 0;
        GetAbsolutePosition(absX, absY);
        const int px = manager->LastPointerX();
        const int py = manager->LastPointerY();
        // The recheck happens only if the last pointer position falls inside the widget's absolute
        // rectangle.
        if (Rect{absX, absY, width, height}.Contains(px, py)) manager->RecheckPointer();
    }
}

void Widget::ShowHandCursor(bool on) {
    if (gApp) gApp->SetCursor(on ? 1 : 0);
}

void Widget::Resize(const Rect& rect) {
    // Equal bounds mean no repaint and no pointer recheck.
    if (rect == GetBounds()) return;
    // The old area is invalidated before the fields change and the new area after. Without both
    // steps, one of the two would keep stale pixels.
    InvalidateWithCover();
    x = rect.x;
    y = rect.y;
    width = rect.width;
    height = rect.height;
    Invalidate();
    if (manager) manager->RecheckPointer();
}

void Widget::KeyPressed(int key) {
    if (key != kVkTab || !manager) return;
    // With Shift held the focus goes to focusPrev, otherwise to focusNext; a null target leaves
    // the focus where it is.
    Widget* target = manager->IsKeyDown(kVkShift) ? focusPrev : focusNext;
    if (target) manager->SetFocus(target);
}

namespace {

struct ButtonClicks {
    int button; // 0 left, 1 right, 2 middle
    int clickCount;
};

constexpr ButtonClicks FromClickCode(int clickCode) {
    // Code 3 is tested before the positive case. Examples: 2 gives {0, 2}, -2 gives {1, 2} and 3
    // gives {2, 1}.
    if (clickCode == 3) return {2, 1};
    if (clickCode < 0) return {1, -clickCode};
    return {0, clickCode};
}

} // namespace

void Widget::MousePressed(int px, int py, int clickCode) {
    const ButtonClicks click = FromClickCode(clickCode);
    MousePressed(px, py, click.button, click.clickCount);
}

void Widget::MouseReleased(int px, int py, int clickCode) {
    // The coordinates-only form runs first, then the button form, so an override of either one
    // sees the release.
    MouseReleased(px, py);
    const ButtonClicks click = FromClickCode(clickCode);
    MouseReleased(px, py, click.button, click.clickCount);
}

Rect Widget::WriteCentred(Graphics& g, int baselineY, const std::string& text) {
    Font* font = g.GetFont();
    if (!font) return {};
    const int textWidth = font->StringWidth(text);
    // A widget 200 wide and text 60 wide put the text at x 70; text wider than the widget gets a
    // negative x.
    const int textX = (width - textWidth) / 2;
    g.DrawString(text, textX, baselineY);
    return {textX, baselineY - font->GetAscent(), textWidth, font->GetHeight()};
}

Rect Widget::WriteCentredShadowed(Graphics& g, int baselineY, const std::string& text,
                                  const Color& color, const Color& shadow, int shadowOffset) {
    Font* font = g.GetFont();
    if (!font) return {};
    const int textWidth = font->StringWidth(text);
    const int textX = (width - textWidth) / 2;
    g.SetColor(shadow);
    g.DrawString(text, textX + shadowOffset, baselineY + shadowOffset);
    g.SetColor(color);
    g.DrawString(text, textX, baselineY);
    const Rect plain{textX, baselineY - font->GetAscent(), textWidth, font->GetHeight()};
    // With offset 2 the box grows 2 pixels right and down. With -2 it starts 2 pixels further left
    // and up and also grows by 2, so it covers both copies of the text.
    const int left = std::min(plain.x, plain.x + shadowOffset);
    const int top = std::min(plain.y, plain.y + shadowOffset);
    const int extent = shadowOffset < 0 ? -shadowOffset : shadowOffset;
    return {left, top, plain.width + extent, plain.height + extent};
}

namespace {

// Switches colour codes on for one text call and restores the previous setting.
struct ColourCodesOn {
    // The constructor saves the current setting; the destructor restores it on any exit from the
    // calling scope, exceptions included.
    explicit ColourCodesOn(Graphics& graphics)
        : g(graphics), previous(graphics.GetWriteColoredString()) {
        g.SetWriteColoredString(true);
    }
    ~ColourCodesOn() { g.SetWriteColoredString(previous); }
    ColourCodesOn(const ColourCodesOn&) = delete;
    ColourCodesOn& operator=(const ColourCodesOn&) = delete;
    Graphics& g;
    bool previous;
};

} // namespace

int Widget::WriteString(Graphics& g, const std::string& text, int px, int py, int lineWidth,
                        int justification) {
    const ColourCodesOn codes(g);
    return g.DrawCodedString(text, px, py, lineWidth, justification);
}

int Widget::WriteWordWrapped(Graphics& g, const Rect& rect, const std::string& text,
                             int lineSpacing, int justification) {
    const ColourCodesOn codes(g);
    return g.DrawWrappedText(rect, text, lineSpacing, justification);
}

int Widget::GetWordWrappedHeight(Graphics& g, int lineWidth, const std::string& text,
                                 int lineSpacing) {
    const ColourCodesOn codes(g);
    return g.MeasureWrappedText(lineWidth, text, lineSpacing);
}

int Widget::CountDigits(int number) const {
    int digits = 1;
    // Work on the magnitude as unsigned so that INT_MIN does not overflow.
    unsigned magnitude = number < 0 ? 0u - unsigned(number) : unsigned(number);
    while (magnitude >= 10) {
        magnitude /= 10;
        ++digits;
    }
    return digits;
}

void Widget::DrawNumberStrip(Graphics& g, int number, int px, int py, Image& strip, int spacing) {
    const int digitWidth = strip.GetWidth() / 10;
    // A strip narrower than 10 pixels, or a negative number, draws nothing.
    if (digitWidth <= 0 || number < 0) return;
    const std::string digits = std::to_string(number);
    int digitX = px;
    for (char digit : digits) {
        const int value = digit - '0';
        // Each digit picks its slice of the strip: in a strip 100 pixels wide, '7' is the 10-pixel
        // slice starting at x 70.
        g.DrawImage(strip, digitX, py, Rect{value * digitWidth, 0, digitWidth, strip.GetHeight()});
        digitX += digitWidth + spacing;
    }
}

Rect Widget::GetHitRect() const {
    // Insets of 2 on each side turn a widget at (10, 10) sized 50 by 30 into {12, 12, 46, 26}.
    return {x + hitInsets.left, y + hitInsets.top, width - hitInsets.left - hitInsets.right,
            height - hitInsets.top - hitInsets.bottom};
}

} // namespace Quilo
