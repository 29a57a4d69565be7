// WidgetManager: the root of the widget tree. The application drives it with one
// UpdateTick per update, one PaintScreen per repaint, and every mouse, keyboard and
// focus event; it keeps the widget under the pointer (hover), the widget holding the
// pressed buttons (capture), the focused widget and a stack of modal widgets.
//
// It owns nothing: widgets belong to whoever added them, the screen image to the
// display, and the application (nullable, for tools and tests) outlives it. Points given
// to the mouse entry points are window points, mapped to game points by the pointer
// mapping (identity until SetPointerMapping). Main thread only.
#pragma once

#include "framework/widgets/Widget.h"
#include "platform/VirtualKeys.h"

#include <array>
#include <climits>
#include <vector>

namespace Quilo {

class ZurerEzaBase;

// Bits of heldButtons and physicalButtons.
inline constexpr int kLeftButtonBit = 1;
inline constexpr int kRightButtonBit = 2;
inline constexpr int kMiddleButtonBit = 4;

class WidgetManager : public WidgetContainer {
  public:
    // `application` may be null (no cursor changes, no 3-D switch for drawing).
    explicit WidgetManager(ZurerEzaBase* application);
    ~WidgetManager() override;

    // Drops every reference to the widget (focus, hover, capture, modal, dismiss and
    // Ctrl+Tab targets): called when a widget leaves the tree or is disabled.
    void ForgetWidget(Widget* widget) override;
    // Moves the keyboard focus (FocusLost, then FocusGained); null clears it.
    void SetFocus(Widget* widget) override;

    // One update of the whole tree; true when the manager became dirty.
    bool UpdateTick();
    // Between updates: UpdateFractional over the tree.
    void UpdateTickFractional(float fraction);
    // Draws every dirty top-level widget into the screen image; true if anything was drawn.
    // Nothing without a screen image. With `modalLayerOnly` only the modal widget and what
    // stands in front of it are drawn (nothing without one); the others stay dirty.
    bool PaintScreen(bool modalLayerOnly = false);

    // The application's input, in window points and the click codes of Widget.h: routed
    // to the widget under the pointer, the capture (the widget a held button went down
    // on) or the focus, and kept for the state queries below.
    void MouseMoved(int windowX, int windowY);
    void MouseDragged(int windowX, int windowY);
    void MousePressed(int windowX, int windowY, int clickCode);
    void MouseReleased(int windowX, int windowY, int clickCode);
    void PointerExited();
    void WheelTurned(int delta);
    void CharTyped(char ch);
    void KeyPressed(int key);
    void KeyReleased(int key);

    // The application window became active / inactive (inactiveMod applies meanwhile).
    void FocusGained();
    void FocusLost();

    // Maps window points in `source` onto game points in `destination`; also sizes the
    // manager to the destination plus its margins.
    void SetPointerMapping(const Rect& source, const Rect& destination);
    // A window point onto the game's scale, through that mapping.
    void MapPoint(int& px, int& py) const;

    // Makes the widget modal: it gets the focus, and `belowMod` changes the flags of
    // everything beneath it (by default they take no input). Modals stack.
    void PushModal(Widget* widget, const FlagsMod& belowMod = kDefaultBelowModalMod);
    // Ends the widget's modal state, restoring the modal and focus before it.
    void PopModal(Widget* widget);
    // The topmost enabled widget that takes the mouse at a game point, and the point
    // relative to it; nullptr if none.
    Widget* FindWidgetAt(int gameX, int gameY, int* localX = nullptr, int* localY = nullptr);
    // Finds the widget under the last pointer position again (hover after a change).
    void RecheckPointer();
    // Releases every button held over the capture, as if they went up.
    void ReleaseHeldButtons();
    // Queues `widget` for DrawOverlayLayer at `layerPriority` during this repaint.
    void DeferOverlay(Widget* widget, int layerPriority);

    // The image PaintScreen draws into (borrowed from the display; null draws nothing).
    void SetScreenImage(Image* image) { screenImage = image; }
    Image* GetScreenImage() const { return screenImage; }
    // A press outside this widget takes it off its parent (a pop-up menu); null for none.
    void SetDismissWidget(Widget* widget) { dismissWidget = widget; }
    // The widget that gets Ctrl+Tab as a typed tab, whatever has the focus.
    void SetCtrlTabTarget(Widget* widget) { ctrlTabTarget = widget; }

    // The widget with the keyboard focus, holding the pressed buttons, under the pointer,
    // and the modal one on top; each may be null.
    Widget* GetFocus() const { return focus; }
    Widget* GetCapture() const { return captureWidget; }
    Widget* GetHover() const { return hoverWidget; }
    Widget* GetModal() const { return modalWidget; }

    // True while the application window is active.
    bool IsWindowActive() const { return windowActive; }
    // True while the pointer is over the game's picture.
    bool IsPointerInside() const { return pointerInside; }
    // The last pointer position, in game points.
    int LastPointerX() const { return lastPointerX; }
    int LastPointerY() const { return lastPointerY; }
    // Buttons (kLeftButtonBit ...) held down over a widget that took the press.
    int HeldButtons() const { return heldButtons; }
    // Buttons held down as the mouse reports them, wherever they went down.
    int PhysicalButtons() const { return physicalButtons; }
    // True while the key (VirtualKeys.h) is held.
    bool IsKeyDown(int key) const { return key >= 0 && key < kVkKeyCount && keyHeld[key]; }
    // Forgets every held key (after the window lost the keyboard).
    void ClearKeyStates() { keyHeld.fill(false); }
    // UpdateTick calls so far.
    int32_t TickCount() const { return tickCount; }
    // The TickCount of the last mouse or key input.
    int32_t LastInputTick() const { return lastInputTick; }

    FlagsMod inactiveMod;   // applied to the default flags while the window is inactive
    FlagsMod belowModalMod; // applied to widgets below the modal widget
    int defaultBits = kDefaultWidgetBits; // every widget's flags before the mods (WidgetFlags.h)

  private:
    struct ModalEntry {
        Widget* widget = nullptr;
        Widget* previousModal = nullptr;
        Widget* previousFocus = nullptr;
        FlagsMod previousBelowMod;
    };
    struct Overlay {
        Widget* widget = nullptr;
        int layerPriority = 0;
    };

    friend class WidgetContainer;

    FlagWalkState InitialFlags() const;
    // `repeat`: act even when the point has not changed.
    void MoveStep(int gameX, int gameY, bool repeat = false);
    void EnterStep(Widget* widget);
    void LeaveStep(Widget* widget);
    // Mouse-ups for every held button to the capture, then releases it.
    void ReleaseCaptureWithMouseUps();
    // Takes mouse and focus from widgets below the modal widget, as its modifier says.
    void ApplyModalMod();
    void ForgetInModalStack(Widget* widget);
    Widget* FindWidgetIn(WidgetContainer& container, int px, int py, int flags, bool& belowModal,
                         int* localX, int* localY);
    void DrawOverlaysBelow(Graphics& g, int limit);

    ZurerEzaBase* app;
    Widget* ctrlTabTarget = nullptr;
    Image* screenImage = nullptr;
    Widget* dismissWidget = nullptr;
    std::vector<Overlay> overlays;
    int lowestOverlayPriority = INT_MAX;
    bool windowActive = true;
    Widget* focus = nullptr;
    Widget* captureWidget = nullptr;
    Widget* hoverWidget = nullptr;
    Widget* modalWidget = nullptr;
    std::vector<ModalEntry> modalStack;
    Rect mouseSource;
    Rect mouseDestination;
    bool pointerInside = false;
    int lastPointerX = 0;
    int lastPointerY = 0;
    int heldButtons = 0;
    int physicalButtons = 0;
    int32_t tickCount = 0;
    int32_t lastInputTick = 0;
    std::array<bool, kVkKeyCount> keyHeld{};
    int lastPressButton = 0;
};

} // namespace Quilo
