// TextField: a one-line text entry box. Typed characters go in at the caret (replacing the
// selection, if any); Backspace and Delete remove, Left, Right, Home and End move the
// caret; Return and Escape are reported to the listener (borrowed). The whole text can be
// selected, so that the first key typed replaces it. Text is kept to maxLength characters;
// control characters are never taken in. Draws a white box with a black frame and the
// text in its font (a private copy; "Tahoma" 8 points when none was given).
#pragma once

#include "framework/widgets/Widget.h"

#include <cstddef>
#include <memory>
#include <string>

namespace Quilo {

class Font;
// Hears a TextField's Return (TextEntered) and Escape (TextCancelled), by field id.
class TextFieldListener {
  public:
    virtual ~TextFieldListener() = default;
    // Return was pressed in the field.
    virtual void TextEntered(int id) { (void)id; }
    // Escape was pressed in the field.
    virtual void TextCancelled(int id) { (void)id; }
};

class TextField : public Widget {
  public:
    // A field reporting to `listener` (borrowed; may be null) with `id`.
    TextField(int id, TextFieldListener* listener);
    ~TextField() override;

    // Replaces the text (cut to maxLength), with the caret at its end and nothing selected.
    void SetText(const std::string& text);
    // The text as typed (Latin-1 bytes).
    const std::string& Text() const { return text_; }
    // Selects the whole text, so that the next character typed replaces it.
    void SelectAll();
    // True while the whole (non-empty) text is selected.
    bool AllSelected() const { return selectedAll_ && !text_.empty(); }
    // The caret's place: the number of characters before it.
    size_t Caret() const { return caret_; }
    // Draws the text in a copy of `newFont`.
    void SetFont(const Font& newFont);

    void Draw(Graphics& g) override;
    void CharTyped(char ch) override;
    void KeyPressed(int key) override;
    void MousePressed(int px, int py, int button, int clickCount) override;
    using Widget::MousePressed;

    const int id;           // reported to the listener
    size_t maxLength = 500; // characters the field takes at most

  private:
    void EnsureFont();
    // Takes the selected text away before an edit.
    bool DropSelection();

    TextFieldListener* listener_;
    std::unique_ptr<Font> font_;
    std::string text_;
    size_t caret_ = 0;
    bool selectedAll_ = false;
};

} // namespace Quilo
