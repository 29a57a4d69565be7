/*
 * Draws a DialogButton from its borrowed frame image as nine-slice boxes, and falls back to
 * ButtonWidget's drawing when there is no frame image.
 */
#include "framework/dialogs/DialogButton.h"

#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"

namespace Quilo {

DialogButton::DialogButton(int buttonId, ButtonListener* buttonListener)
    : ButtonWidget(buttonId, buttonListener) {
    handCursor = true;
    colours[0] = kLabelColour;
    colours[1] = kHoverLabelColour;
}

void DialogButton::DrawFrameFace(Graphics& g, const Rect& face) {
    const Rect box{0, 0, width, height};
    if (face.width > 0) {
        g.DrawImageNineSlice(box, face, *frameImage);
    } else {
        g.DrawImageNineSlice(box, *frameImage);
    }
}

void DialogButton::Draw(Graphics& g) {
    if (skipDraw) return;
    if (!frameImage) {
        ButtonWidget::Draw(g);
        return;
    }
    // A 12-point default font, larger than ButtonWidget's 10-point one, is made only when no font
    // is set.
    EnsureFont(12, 1);
    const bool shownPressed = IsShownPressed();
    const bool usesRectangles = normalFace.width > 0;
    // Whole-image boxes move with the label; rectangle faces stay put.
    if (shownPressed && !usesRectangles) g.Translate(float(pressOffsetX), float(pressOffsetY));

    // A disabled button uses greyedFace only when one is set; otherwise it falls through to the
    // other states.
    if (disabled && greyedFace.width > 0) {
        DrawFrameFace(g, greyedFace);
    } else if (shownPressed) {
        DrawFrameFace(g, pressedFace);
    } else if (hoverStrength > 0) {
        if (hoverStrength < 1) DrawFrameFace(g, normalFace);
        g.PushState();
        g.SetDrawMode(DrawMode::Additive);
        g.SetColorizeImages(true);
        g.SetColor({255, 255, 255, int(hoverStrength * 255)});
        DrawFrameFace(g, hoverFace);
        g.PopState();
    } else {
        DrawFrameFace(g, hovered ? hoverFace : normalFace);
    }

    if (shownPressed && usesRectangles) g.Translate(float(pressOffsetX), float(pressOffsetY));
    if (!font || label.empty()) return;
    const int ascent = font->GetAscent();
    // Centred across the button: width 100, a label 40 wide and an offset of 0 give x 30.
    const int labelX = (width - font->StringWidth(label)) / 2 + labelOffsetX;
    const int labelY =
        labelOffsetY + (ascent + height - ascent / 6 - font->GetAscentPadding() - 1) / 2;
    DrawLabel(g, labelX, labelY, hovered ? 1 : 0);
}

} // namespace Quilo
