// Widget: a visible, interactive node of the widget tree. The WidgetManager routes mouse,
// keyboard and focus to widgets through the virtual handlers below, whose defaults do
// nothing (apart from the documented ones); game widgets override what they need.
// A widget does not own its children; its owner deletes it after removing it from its
// parent (or asks the application to delete it later). Main thread only.
//
// Click codes of the three-argument mouse handlers: 1 left single, 2 left double,
// -1 right single, -2 right double, 3 middle. The default three-argument forms translate
// them to (button, click count): button 0 left, 1 right, 2 middle.
#pragma once

#include "framework/widgets/WidgetContainer.h"
#include "graphics/Color.h"

#include <string>
#include <vector>

namespace Quilo {

class Image;
// Margins inside a rectangle, in pixels.
struct Insets {
    int left = 0;   // taken off the left edge
    int top = 0;    // taken off the top edge
    int right = 0;  // taken off the right edge
    int bottom = 0; // taken off the bottom edge
};

class Widget : public WidgetContainer {
  public:
    Widget() = default;
    // A widget still in a tree takes itself out first; its children are cut loose.
    ~Widget() override;

    // The widget was moved in its parent's drawing order (RaiseToTop and the like).
    virtual void OrderChanged() {}
    // Shows or hides the widget; a hidden widget neither draws nor takes input.
    virtual void SetVisible(bool on);
    // Colours given as packed 0xAARRGGBB values or as RGB triples.
    virtual void SetColors(const uint32_t* argb, int count);
    virtual void SetColors(const int (*rgb)[3], int count);
    // Sets one entry of the widget's colour table (it grows as needed).
    virtual void SetColor(int index, const Color& color);
    // The colour at `index` of the widget's table, or the fallback (transparent black)
    // when the table is shorter.
    virtual Color GetColor(int index, const Color& fallback) const;
    virtual Color GetColor(int index) const { return GetColor(index, Color{0, 0, 0, 0}); }

    // A disabled widget draws as disabled and takes no input (it loses focus and press).
    virtual void SetDisabled(bool on);
    // Shows the hand cursor while the pointer is over the widget.
    virtual void ShowHandCursor(bool on);

    // Moves and resizes the widget (parent coordinates), redrawing where it was and is.
    virtual void Resize(const Rect& rect);
    virtual void Resize(int newX, int newY, int newWidth, int newHeight) {
        Resize(Rect{newX, newY, newWidth, newHeight});
    }
    // Moves the widget, keeping its size.
    virtual void MoveTo(int newX, int newY) { Resize(newX, newY, width, height); }

    // Whether a press gives the widget the keyboard focus (focusOnPress).
    virtual bool TakesFocusOnPress() const { return focusOnPress; }

    // Draws what the widget queued with WidgetManager::DeferOverlay, above the widgets
    // of lower priority; `g` is translated to the widget's top-left. The one-argument
    // form is what the default of the other calls.
    virtual void DrawOverlayLayer(Graphics& g, int layerPriority) {
        (void)layerPriority, DrawOverlayLayer(g);
    }
    virtual void DrawOverlayLayer(Graphics& g) { (void)g; }

    // The widget got / lost the keyboard focus.
    virtual void FocusGained() { focused = true; }
    virtual void FocusLost() { focused = false; }

    // A character typed while the widget has the focus (Latin-1).
    virtual void CharTyped(char ch) { (void)ch; }
    // Tab moves the focus along focusPrev (with Shift) or focusNext.
    virtual void KeyPressed(int key);
    // A key (VirtualKeys.h) released while the widget has the focus.
    virtual void KeyReleased(int key) { (void)key; }

    // The pointer moved onto / off the widget.
    virtual void PointerEntered() {}
    virtual void PointerLeft() {}

    // The pointer moved over the widget, no button held; local coordinates.
    virtual void MouseMoved(int px, int py) { (void)px, (void)py; }

    // A button went down over the widget: local coordinates, button (0 left, 1 right,
    // 2 middle) and click count (2 for a double click).
    virtual void MousePressed(int px, int py, int button, int clickCount) {
        (void)px, (void)py, (void)button, (void)clickCount;
    }
    // The click-code form the manager calls; it calls the form above.
    virtual void MousePressed(int px, int py, int clickCode);

    // The button went up again (the widget that took the press gets it wherever the
    // pointer is); as MousePressed.
    virtual void MouseReleased(int px, int py, int button, int clickCount) {
        (void)px, (void)py, (void)button, (void)clickCount;
    }
    // Calls MouseReleased(x, y), then the (button, click count) form.
    virtual void MouseReleased(int px, int py, int clickCode);

    // The button went up: local coordinates only.
    virtual void MouseReleased(int px, int py) { (void)px, (void)py; }
    // The pointer moved with a button held after a press on this widget.
    virtual void MouseDragged(int px, int py) { (void)px, (void)py; }
    // The wheel turned over the widget: kWheelStep per notch, signed by direction.
    virtual void WheelTurned(int delta) { (void)delta; }
    // Local coordinates; refines the hit rectangle (default: everything hits).
    virtual bool HitsPoint(int px, int py) const { return (void)px, (void)py, true; }
    // Draws text in the current font centred across the widget at baseline y; returns
    // the area covered.
    virtual Rect WriteCentred(Graphics& g, int baselineY, const std::string& text);
    // As WriteCentred, with a shadow in `shadow` drawn `shadowOffset` pixels down and right.
    virtual Rect WriteCentredShadowed(Graphics& g, int baselineY, const std::string& text,
                                      const Color& color, const Color& shadow, int shadowOffset);
    // Graphics::DrawCodedString with "^RRGGBB^" colour codes switched on for the call;
    // returns the width drawn.
    virtual int WriteString(Graphics& g, const std::string& text, int px, int py,
                            int lineWidth = -1, int justification = -1);
    // Graphics::DrawWrappedText with colour codes; returns the height used.
    virtual int WriteWordWrapped(Graphics& g, const Rect& rect, const std::string& text,
                                 int lineSpacing = -1, int justification = -1);
    // The height WriteWordWrapped would use, drawing nothing.
    virtual int GetWordWrappedHeight(Graphics& g, int lineWidth, const std::string& text,
                                     int lineSpacing = -1);
    // Decimal digits of the number (1 for 0; the sign not counted).
    virtual int CountDigits(int number) const;
    // Draws `number` from a strip holding the digits 0..9 side by side.
    virtual void DrawNumberStrip(Graphics& g, int number, int px, int py, Image& strip,
                                 int spacing);
    // Parent coordinates: inside the widget's rectangle.
    virtual bool ContainsPoint(int px, int py) const { return GetBounds().Contains(px, py); }
    // The rectangle shrunk by hitInsets, in parent coordinates.
    virtual Rect GetHitRect() const;

    bool visible = true;         // see SetVisible
    bool selfHittable = true;    // false lets the pointer through to what lies beneath
    bool disabled = false;       // see SetDisabled
    bool focused = false;        // has the keyboard focus
    bool pressed = false;        // a button went down on it and is still held
    bool hovered = false;        // the pointer is over it
    bool seeThrough = false;     // draws with holes: what lies beneath is redrawn with it
    std::vector<Color> colours;  // the widget's colour table (SetColors)
    Insets hitInsets;            // taken off the rectangle for hit tests (GetHitRect)
    bool handCursor = false;     // see ShowHandCursor
    bool focusOnPress = false;   // see TakesFocusOnPress
    Widget* focusPrev = nullptr; // Shift+Tab moves the focus here (borrowed)
    Widget* focusNext = nullptr; // Tab moves the focus here (borrowed)
};

} // namespace Quilo
