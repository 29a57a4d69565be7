// ButtonWidget: a push button. It is drawn from image faces (normal, hover, pressed,
// disabled; each a whole image or a rectangle of faceImage) or, without images, as a grey
// bevelled box with a text label. It reports presses, clicks (a press released over the
// button while the window is active), held ticks and hover changes to its listener by
// `id`, and can fade its hover face in and out.
//
// Images and the listener are borrowed and must outlive the button; the label font is a
// private copy (a system font is made on first draw when none was given). Colours: 0 label,
// 1 label while hovered, 2 dark bevel, 3 light bevel, 4 medium bevel, 5 body.
#pragma once

#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/Widget.h"
#include "graphics/Rect.h"

#include <memory>
#include <string>

namespace Quilo {

class Font;

class ButtonWidget : public Widget {
  public:
    // Where the label sits across the button.
    enum LabelAlign { kLabelCentred = 0, kLabelRight = 1, kLabelLeft = 2 };

    // A button reporting to `listener` (borrowed; may be null) with `id`.
    ButtonWidget(int id, ButtonListener* listener);
    ~ButtonWidget() override;

    // Draws `source` of faceImage when it has a width, else the whole `image`.
    virtual void DrawFace(Graphics& g, Image* image, const Rect& source, int x, int y);
    // Replaces the owned label font by a copy of `newFont`.
    virtual void SetFont(const Font& newFont);
    // Pressed with the pointer over it (and enabled), flipped by invertPressed.
    virtual bool IsShownPressed() const;

    void Draw(Graphics& g) override;
    void Update() override;
    void PointerEntered() override;
    void PointerLeft() override;
    void MouseMoved(int px, int py) override;
    void MousePressed(int px, int py, int button, int clickCount) override;
    void MouseReleased(int px, int py, int button, int clickCount) override;
    using Widget::MousePressed;
    using Widget::MouseReleased;

    // Whether the face for that state is set (as a rectangle or an image of its own).
    bool HasNormalFace() const { return normalFace.width > 0 || faceImage; }
    bool HasHoverFace() const { return hoverFace.width > 0 || hoverImage; }
    bool HasPressedFace() const { return pressedFace.width > 0 || pressedImage; }
    bool HasGreyedFace() const { return greyedFace.width > 0 || greyedImage; }

    int id;                         // reported to the listener
    std::string label;              // drawn in `font` (UTF-8)
    int labelAlign = kLabelCentred; // 0 centred, 1 right-aligned, anything else at x 0
    std::unique_ptr<Font> font;     // the label's font, owned (SetFont copies)
    Image* faceImage = nullptr;     // the normal face, or the sheet the face rectangles are of
    Image* hoverImage = nullptr;    // borrowed faces for the other states
    Image* pressedImage = nullptr;  // see hoverImage
    Image* greyedImage = nullptr;   // see hoverImage (disabled)
    // Faces as rectangles of faceImage; a width of 0 leaves one unset.
    Rect normalFace;
    Rect hoverFace;
    Rect pressedFace;
    Rect greyedFace;

    bool invertPressed = false; // shows pressed when not pressed and the other way round
    bool skipDraw = false;      // draws nothing (an invisible hot spot that still clicks)
    bool skipBevel = false;     // image-less look: label only
    ButtonListener* listener;   // borrowed; may be null
    // Strength of the hover face while fading (0..1), and the steps per update; a speed of
    // 0 switches at once.
    double hoverStrength = 0.0;
    double fadeOutSpeed = 0.0;
    double fadeInSpeed = 0.0;

  protected:
    // Where the label's baseline starts inside the button (font set).
    int LabelX() const;
    int LabelY() const;
    // Makes the default label font when none is set and there is a label to draw.
    void EnsureFont(int pointSize, int characterSet);
    void DrawLabel(Graphics& g, int px, int py, int colourIndex);
    // Repaints when the look depends on hovering.
    void RepaintForHover();

  private:
    void DrawImageFaces(Graphics& g, int labelX, int labelY);
    void DrawBevelled(Graphics& g, int labelX, int labelY);
};

} // namespace Quilo
