// DialogButton: the button of a Dialog. Without a frame image it looks like a ButtonWidget
// (a black label on the light grey bevel, dark blue under the pointer); with one it draws the
// chosen face rectangle of that image (or the whole image) as a nine-slice box over the whole
// button, with the label centred on it. Shows the hand cursor. The frame image is borrowed.
#pragma once

#include "framework/widgets/ButtonWidget.h"

namespace Quilo {

class DialogButton : public ButtonWidget {
  public:
    // A button reporting to `listener` (borrowed) with `id`.
    DialogButton(int id, ButtonListener* listener);

    // The label's colours by default (0 and 1), dark so that they read on the light face.
    static constexpr Color kLabelColour{0, 0, 0, 255};
    static constexpr Color kHoverLabelColour{0, 40, 150, 255};

    void Draw(Graphics& g) override;

    Image* frameImage = nullptr; // borrowed; null draws the plain button
    // Shift of face and label while shown pressed.
    int pressOffsetX = 1;
    int pressOffsetY = 1;
    int labelOffsetX = 0;
    int labelOffsetY = 0;

  private:
    void DrawFrameFace(Graphics& g, const Rect& face);
};

} // namespace Quilo
