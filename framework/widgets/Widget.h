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
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

class Widget : public WidgetContainer {
  public:
    Widget() = default;
    // A widget still in a tree takes itself out first; its children are cut loose.
    ~Widget() override;

    virtual void OrderChanged() {}
    virtual void SetVisible(bool on);
    // Colours given as packed 0xAARRGGBB values or as RGB triples.
    virtual void SetColors(const uint32_t* argb, int count);
    virtual void SetColors(const int (*rgb)[3], int count);
    virtual void SetColor(int index, const Color& color);
    virtual Color GetColor(int index, const Color& fallback) const;
    virtual Color GetColor(int index) const { return GetColor(index, Color{0, 0, 0, 0}); }
    virtual void SetDisabled(bool on);
    virtual void ShowHandCursor(bool on);
    virtual void Resize(const Rect& rect);
    virtual void Resize(int newX, int newY, int newWidth, int newHeight) {
        Resize(Rect{newX, newY, newWidth, newHeight});
    }
    virtual void MoveTo(int newX, int newY) { Resize(newX, newY, width, height); }
    virtual bool TakesFocusOnPress() const { return focusOnPress; }
    virtual void DrawOverlayLayer(Graphics& g, int layerPriority) {
        (void)layerPriority, DrawOverlayLayer(g);
    }
    virtual void DrawOverlayLayer(Graphics& g) { (void)g; }
    virtual void FocusGained() { focused = true; }
    virtual void FocusLost() { focused = false; }
    virtual void CharTyped(char ch) { (void)ch; }
    // Tab moves the focus along focusPrev (with Shift) or focusNext.
    virtual void KeyPressed(int key);
    virtual void KeyReleased(int key) { (void)key; }
    virtual void PointerEntered() {}
    virtual void PointerLeft() {}
    virtual void MouseMoved(int px, int py) { (void)px, (void)py; }
    virtual void MousePressed(int px, int py, int button, int clickCount) {
        (void)px, (void)py, (void)button, (void)clickCount;
    }
    virtual void MousePressed(int px, int py, int clickCode);
    virtual void MouseReleased(int px, int py, int button, int clickCount) {
        (void)px, (void)py, (void)button, (void)clickCount;
    }
    // Calls MouseReleased(x, y), then the (button, click count) form.
    virtual void MouseReleased(int px, int py, int clickCode);
    virtual void MouseReleased(int px, int py) { (void)px, (void)py; }
    virtual void MouseDragged(int px, int py) { (void)px, (void)py; }
    virtual void WheelTurned(int delta) { (void)delta; }
    // Local coordinates; refines the hit rectangle (default: everything hits).
    virtual bool HitsPoint(int px, int py) const { return (void)px, (void)py, true; }
    // Draws text in the current font centred across the widget at baseline y; returns
    // the area covered.
    virtual Rect WriteCentred(Graphics& g, int baselineY, const std::string& text);
    virtual Rect WriteCentredShadowed(Graphics& g, int baselineY, const std::string& text,
                                      const Color& color, const Color& shadow, int shadowOffset);
    // Text with "^RRGGBB^" colour codes switched on for the duration of the call.
    virtual int WriteString(Graphics& g, const std::string& text, int px, int py,
                            int lineWidth = -1, int justification = -1);
    virtual int WriteWordWrapped(Graphics& g, const Rect& rect, const std::string& text,
                                 int lineSpacing = -1, int justification = -1);
    virtual int GetWordWrappedHeight(Graphics& g, int lineWidth, const std::string& text,
                                     int lineSpacing = -1);
    virtual int CountDigits(int number) const;
    // Draws `number` from a strip holding the digits 0..9 side by side.
    virtual void DrawNumberStrip(Graphics& g, int number, int px, int py, Image& strip,
                                 int spacing);
    // Parent coordinates: inside the widget's rectangle.
    virtual bool ContainsPoint(int px, int py) const { return GetBounds().Contains(px, py); }
    // The rectangle shrunk by hitInsets, in parent coordinates.
    virtual Rect GetHitRect() const;

    bool visible = true;
    bool selfHittable = true;
    bool disabled = false;
    bool focused = false;
    bool pressed = false;
    bool hovered = false;
    bool seeThrough = false;
    std::vector<Color> colours;
    Insets hitInsets;
    bool handCursor = false;
    bool focusOnPress = false;
    Widget* focusPrev = nullptr;
    Widget* focusNext = nullptr;
};

} // namespace Quilo
