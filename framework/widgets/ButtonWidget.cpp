/*
 * Implements ButtonWidget's drawing and input handling. Draw picks either the image faces or the
 * bevelled box, and both end in DrawLabel. The pointer and mouse handlers and Update react to
 * hover and press changes, advance hoverStrength and request repaints. They also pass each event
 * on to the borrowed listener by id.
 */
#include "framework/widgets/ButtonWidget.h"

#include "framework/widgets/WidgetManager.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "graphics/SysFont.h"

#include <algorithm>

namespace Quilo {

ButtonWidget::ButtonWidget(int buttonId, ButtonListener* buttonListener)
    : id(buttonId), listener(buttonListener) {
    translucent = true;
    colours = {{0, 0, 0, 255},       {0, 0, 0, 255},       {0, 0, 0, 255},
               {255, 255, 255, 255}, {132, 132, 132, 255}, {212, 212, 212, 255}};
}

ButtonWidget::~ButtonWidget() = default;

void ButtonWidget::SetFont(const Font& newFont) {
    font = newFont.Duplicate();
    Invalidate();
}

bool ButtonWidget::IsShownPressed() const {
    // XOR with invertPressed: with invertPressed set, a held, hovered, enabled button shows as
    // unpressed and an idle one shows as pressed.
    return (pressed && hovered && !disabled) != invertPressed;
}

void ButtonWidget::DrawFace(Graphics& g, Image* image, const Rect& source, int px, int py) {
    // A face rectangle is always cut from faceImage, whatever `image` is passed; `image` is drawn
    // whole only when the rectangle is unset.
    if (source.width > 0 && faceImage) {
        g.DrawImage(*faceImage, px, py, source);
    } else if (image) {
        g.DrawImage(*image, px, py);
    }
}

void ButtonWidget::EnsureFont(int pointSize, int characterSet) {
    // `font` stays null for an empty label, which is why Draw checks it before computing the label
    // position.
    if (font || label.empty()) return;
    font = std::make_unique<SysFont>("Arial Unicode MS", pointSize, characterSet);
}

int ButtonWidget::LabelX() const {
    const int labelWidth = font->StringWidth(label);
    // Example: width 100 and a label 40 wide give x 30 when centred, 60 when right-aligned and 0
    // otherwise.
    if (labelAlign == kLabelCentred) return (width - labelWidth) / 2;
    if (labelAlign == kLabelRight) return width - labelWidth;
    return 0;
}

int ButtonWidget::LabelY() const {
    const int ascent = font->GetAscent();
    // Centres the baseline vertically: ascent 12 and height 24 give (12 + 24 - 2 - 1) / 2 = 16.
    return (ascent + height - ascent / 6 - 1) / 2;
}

void ButtonWidget::DrawLabel(Graphics& g, int px, int py, int colourIndex) {
    if (!font || label.empty()) return;
    g.SetFont(font.get());
    g.SetColor(GetColor(colourIndex));
    g.DrawString(label, px, py);
}

void ButtonWidget::Draw(Graphics& g) {
    if (skipDraw) return;
    EnsureFont(10, 0);
    const int labelX = font ? LabelX() : 0;
    const int labelY = font ? LabelY() : 0;
    if (faceImage || pressedImage) {
        DrawImageFaces(g, labelX, labelY);
    } else {
        DrawBevelled(g, labelX, labelY);
    }
}

void ButtonWidget::DrawImageFaces(Graphics& g, int labelX, int labelY) {
    if (IsShownPressed()) {
        // The pressed look falls back from the pressed face to the hover face, then to the normal
        // face. The last two are shifted one pixel right and down, and the label is shifted too
        // and drawn in colour 1.
        if (HasPressedFace()) {
            DrawFace(g, pressedImage, pressedFace, 0, 0);
        } else if (HasHoverFace()) {
            DrawFace(g, hoverImage, hoverFace, 1, 1);
        } else {
            DrawFace(g, faceImage, normalFace, 1, 1);
        }
        DrawLabel(g, labelX + 1, labelY + 1, 1);
        return;
    }
    if (disabled && HasGreyedFace()) {
        DrawFace(g, greyedImage, greyedFace, 0, 0);
    } else if (hoverStrength > 0 && HasHoverFace()) {
        if (HasNormalFace() && hoverStrength < 1) DrawFace(g, faceImage, normalFace, 0, 0);
        g.PushState();
        g.SetDrawMode(DrawMode::Additive);
        g.SetColorizeImages(true);
        g.SetColor({255, 255, 255, int(hoverStrength * 255)});
        DrawFace(g, hoverImage, hoverFace, 0, 0);
        g.PopState();
    } else if ((hovered || pressed) && HasHoverFace()) {
        DrawFace(g, hoverImage, hoverFace, 0, 0);
    } else if (HasNormalFace()) {
        DrawFace(g, faceImage, normalFace, 0, 0);
    }
    DrawLabel(g, labelX, labelY, hovered ? 1 : 0);
}

void ButtonWidget::DrawBevelled(Graphics& g, int labelX, int labelY) {
    if (!skipBevel) {
        g.SetColor(GetColor(5));
        g.FillRect(0, 0, width, height);
    }
    if (IsShownPressed()) {
        if (!skipBevel) {
            g.SetColor(GetColor(2));
            g.DrawRect(0, 0, width - 1, height - 1);
            g.SetColor(GetColor(3));
            g.FillRect(1, 1, width - 3, 1);
            g.FillRect(1, 1, 1, height - 3);
        }
        DrawLabel(g, labelX + 1, labelY + 1, hovered ? 1 : 0);
        return;
    }
    if (!skipBevel) {
        g.SetColor(GetColor(3));
        g.DrawRect(0, 0, width - 1, height - 1);
        g.SetColor(GetColor(2));
        g.FillRect(1, height - 2, width - 2, 1);
        g.FillRect(width - 2, 1, 1, height - 2);
    }
    DrawLabel(g, labelX, labelY, hovered ? 1 : 0);
}

void ButtonWidget::RepaintForHover() {
    // Repaints only when hovering changes the look: while pressed, when there is a hover face, or
    // when colours 0 and 1 differ.
    const bool labelChanges = GetColor(0).ToPacked() != GetColor(1).ToPacked();
    if (pressed || HasHoverFace() || labelChanges) Invalidate();
}

void ButtonWidget::PointerEntered() {
    // Without a fade-in, any leftover strength is cleared so that the plain hovered branches draw
    // instead of a fade.
    if (fadeInSpeed == 0 && hoverStrength > 0) hoverStrength = 0;
    RepaintForHover();
    if (listener) listener->HoverStarted(id);
}

void ButtonWidget::PointerLeft() {
    if (fadeOutSpeed == 0 && hoverStrength > 0) hoverStrength = 0;
    // The hover face fades out from full strength.
    if (fadeOutSpeed > 0 && hoverStrength == 0) hoverStrength = 1;
    RepaintForHover();
    if (listener) listener->HoverEnded(id);
}

void ButtonWidget::MouseMoved(int px, int py) {
    if (listener) listener->HoverMoved(id, px, py);
}

void ButtonWidget::MousePressed(int, int, int, int clickCount) {
    Invalidate();
    if (listener) listener->PressStarted(id, clickCount);
}

void ButtonWidget::MouseReleased(int, int, int, int) {
    // Repaint first: the listener may take the button away.
    Invalidate();
    // A click needs the pointer still over the button and an active window; a release elsewhere
    // only repaints.
    const bool windowActive = manager && manager->IsWindowActive();
    if (hovered && windowActive && listener) listener->Clicked(id);
}

void ButtonWidget::Update() {
    Widget::Update();
    if (pressed && hovered && listener) listener->HeldTick(id);
    if (!hovered && !pressed && hoverStrength > 0) {
        // Fading out steps down by fadeOutSpeed each update until 0, so a speed of 0.25 takes four
        // updates from 1, and a speed of 0 clears it at once. Fading in rises the same way, but
        // only while hovered.
        hoverStrength = fadeOutSpeed > 0 ? std::max(0.0, hoverStrength - fadeOutSpeed) : 0.0;
        Invalidate();
    } else if (hovered && fadeInSpeed > 0 && hoverStrength < 1) {
        hoverStrength = std::min(1.0, hoverStrength + fadeInSpeed);
        Invalidate();
    }
}

} // namespace Quilo
