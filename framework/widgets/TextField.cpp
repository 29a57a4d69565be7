/*
 * Implements a one-line text field. SetText and CharTyped drop control bytes and cap the text at
 * maxLength, KeyPressed edits the text or moves the caret, and Draw paints the box, the selection
 * highlight, the text and the caret. The caret is a byte index kept between 0 and text_.size().
 * Each edit first goes through DropSelection, so a whole-text selection is cleared before the
 * typed character or deletion applies.
 */
#include "framework/widgets/TextField.h"

#include "framework/widgets/WidgetManager.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/SysFont.h"
#include "platform/VirtualKeys.h"

#include <algorithm>

namespace Quilo {
namespace {

// Pixels between the frame and the text, the selection fill and the caret bar.
constexpr int kTextInset = 3;
constexpr Color kSelectionColor{51, 153, 255, 255};

} // namespace

TextField::TextField(int fieldId, TextFieldListener* listener) : id(fieldId), listener_(listener) {
    focusOnPress = true;
    // Draw reads this table as: 0 frame, 1 background, 2 text and caret, 3 text while everything
    // is selected.
    colours = {{0, 0, 0, 255}, {255, 255, 255, 255}, {0, 0, 0, 255}, {255, 255, 255, 255}};
}

TextField::~TextField() = default;

void TextField::SetText(const std::string& text) {
    text_.clear();
    for (const char ch : text) {
        // The cap counts kept characters only: with maxLength 3, "a\tbcd" yields "abc".
        if (text_.size() >= maxLength) break;
        if (static_cast<unsigned char>(ch) >= 32 && ch != 127) text_ += ch;
    }
    caret_ = text_.size();
    selectedAll_ = false;
    Invalidate();
}

void TextField::SelectAll() {
    selectedAll_ = true;
    caret_ = text_.size();
    Invalidate();
}

void TextField::SetFont(const Font& newFont) {
    font_ = newFont.Duplicate();
    Invalidate();
}

void TextField::EnsureFont() {
    if (!font_) font_ = std::make_unique<SysFont>("Tahoma", 8, 0);
}

// Returns true only when a non-empty text was wholly selected and has now been emptied, which
// tells Backspace and Delete to skip their own erase; the flag is cleared either way.
bool TextField::DropSelection() {
    if (!AllSelected()) {
        selectedAll_ = false;
        return false;
    }
    text_.clear();
    caret_ = 0;
    selectedAll_ = false;
    return true;
}

void TextField::CharTyped(char ch) {
    // Control characters arrive as keys (KeyPressed); only text goes in.
    if (static_cast<unsigned char>(ch) < 32 || ch == 127) return;
    // A selection is replaced even in a full field, because dropping it empties the text first.
    DropSelection();
    if (text_.size() >= maxLength) return;
    text_.insert(caret_, 1, ch);
    ++caret_;
    Invalidate();
}

void TextField::KeyPressed(int key) {
    switch (key) {
    case kVkBack:
        if (!DropSelection() && caret_ > 0) text_.erase(--caret_, 1);
        break;
    case kVkDelete:
        if (!DropSelection() && caret_ < text_.size()) text_.erase(caret_, 1);
        break;
    case kVkLeft:
        selectedAll_ = false;
        if (caret_ > 0) --caret_;
        break;
    case kVkRight:
        selectedAll_ = false;
        if (caret_ < text_.size()) ++caret_;
        break;
    case kVkHome:
        selectedAll_ = false;
        caret_ = 0;
        break;
    case kVkEnd:
        selectedAll_ = false;
        caret_ = text_.size();
        break;
    // Return and Escape change nothing drawn, so they skip Invalidate.
    case kVkReturn:
        if (listener_) listener_->TextEntered(id);
        return;
    case kVkEscape:
        if (listener_) listener_->TextCancelled(id);
        return;
    default:
        Widget::KeyPressed(key);
        return;
    }
    Invalidate();
}

void TextField::MousePressed(int, int, int, int) {
    if (manager) manager->SetFocus(this);
}

void TextField::Draw(Graphics& g) {
    EnsureFont();
    g.SetColor(GetColor(1));
    g.FillRect(0, 0, width, height);
    g.SetColor(GetColor(0));
    g.DrawRect(0, 0, width - 1, height - 1);

    // Centres the text vertically: height 20, ascent 11 and descent 3 give (20 + 11 - 3) / 2 = 14.
    const int baseline = (height + font_->GetAscent() - font_->GetDescent()) / 2;
    if (AllSelected()) {
        g.SetColor(kSelectionColor);
        // The highlight is as wide as the text, but never wider than the inner box.
        g.FillRect(kTextInset, kTextInset,
                   std::min(font_->StringWidth(text_), width - 2 * kTextInset),
                   height - 2 * kTextInset);
    }
    g.SetFont(font_.get());
    g.SetColor(GetColor(AllSelected() ? 3 : 2));
    g.DrawString(text_, kTextInset, baseline);
    if (focused && !AllSelected()) {
        const int caretX = kTextInset + font_->StringWidth(text_.substr(0, caret_));
        g.SetColor(GetColor(2));
        g.FillRect(caretX, kTextInset, 1, height - 2 * kTextInset);
    }
}

} // namespace Quilo
