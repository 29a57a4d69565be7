/*
 * Runs the root of the widget tree: update and repaint walks, routing of mapped mouse and key
 * events, and a stack of modal widgets. Every walk begins from InitialFlags, which combines the
 * window's activity and the modal modifier into one FlagWalkState. Mouse entry points map window
 * points to game points first; MoveStep and FindWidgetAt then choose the hover widget, and
 * MousePressed sets a capture that lasts until every held button is released. ForgetWidget,
 * ReleaseCaptureWithMouseUps and ApplyModalMod clear the hover, capture and focus references when
 * a widget leaves the tree or loses input, sending the matching leave, mouse-up and focus-lost
 * calls.
 */
#include "framework/widgets/WidgetManager.h"

#include "framework/app/ZurerEzaBase.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"

#include <algorithm>

namespace Quilo {
namespace {

// Negative codes are the right button and 3 is the middle; any other code is the left. So -1 gives
// 2, 3 gives 4, and 1 gives 1.
constexpr int ButtonBitForCode(int clickCode) {
    if (clickCode < 0) return kRightButtonBit;
    if (clickCode == 3) return kMiddleButtonBit;
    return kLeftButtonBit;
}

// A point scaled from one rectangle onto another, in integer arithmetic.
} // namespace

// Pointing manager at itself lets widgets attached directly to the root find their manager, and
// lets SetFocus accept them.
WidgetManager::WidgetManager(ZurerEzaBase* application) : app(application) {
    manager = this;
    belowModalMod = kDefaultBelowModalMod;
}

WidgetManager::~WidgetManager() {
    // Widgets belong to their owners; only cut the links to them.
    while (!children.empty())
        RemoveChild(children.front());
}

// With no modal, every widget uses upperBits. With a modal, a walk starts in the lower state and
// switches at the modal widget. With the defaults, upperBits is 61 and lowerBits is 61 without
// mouse and focus, which is 13.
FlagWalkState WidgetManager::InitialFlags() const {
    FlagWalkState state;
    state.atOrAboveModal = modalWidget == nullptr;
    state.upperBits = windowActive ? defaultBits : inactiveMod.ApplyTo(defaultBits);
    state.lowerBits = belowModalMod.ApplyTo(state.upperBits);
    return state;
}

// The count goes up before the walk, so every Update during this tick sees the new value through
// lastTickSeen.
bool WidgetManager::UpdateTick() {
    FlagWalkState flags = InitialFlags();
    ++tickCount;
    lastTickSeen = tickCount;
    UpdateTree(flags);
    return dirty;
}

void WidgetManager::UpdateTickFractional(float fraction) {
    FlagWalkState flags = InitialFlags();
    UpdateTreeFractional(flags, fraction);
}

// Only top-level dirty flags are checked; a dirty widget deeper down draws only if its top-level
// ancestor is dirty.
bool WidgetManager::PaintScreen(bool modalLayerOnly) {
    if (!screenImage) return false;
    if (modalLayerOnly && !modalWidget) return false;
    FlagWalkState flags = InitialFlags();
    const bool anyDirty =
        std::any_of(children.begin(), children.end(), [](const Widget* w) { return w->dirty; });
    // Overlays are queued afresh by the DrawTree calls of this repaint.
    overlays.clear();
    lowestOverlayPriority = INT_MAX;

    Graphics g(*screenImage);
    bool drew = false;
    if (anyDirty) {
        // Drawing is shifted by minus the destination's top-left.
        g.Translate(float(-mouseDestination.x), float(-mouseDestination.y));
        for (Widget* child : children) {
            // The walk runs bottom first, so reaching the modal widget ends the lower region.
            if (child == modalWidget) flags.atOrAboveModal = true;
            // Children skipped here keep their dirty flag, because the clear below is never
            // reached for them.
            if (modalLayerOnly && !flags.atOrAboveModal) continue;
            if (child->dirty && child->visible) {
                Graphics childGraphics(g);
                childGraphics.Translate(float(child->x), float(child->y));
                child->DrawTree(flags, childGraphics);
                drew = true;
            }
            // Cleared even for hidden widgets, so an invisible dirty child does not make every
            // later paint look dirty.
            child->dirty = false;
        }
    }
    // Overlays go on top of all widgets, lowest priority first.
    if (!overlays.empty()) {
        DrawOverlaysBelow(g, INT_MAX);
        drew = true;
    }
    // Widgets left out are still to be drawn.
    if (!modalLayerOnly) dirty = false;
    return drew;
}

void WidgetManager::DeferOverlay(Widget* widget, int layerPriority) {
    overlays.push_back({widget, layerPriority});
    lowestOverlayPriority = std::min(lowestOverlayPriority, layerPriority);
}

// Each round draws every overlay at the current lowest priority, in queue order. For queued
// priorities 5, 2 and 5, the first round draws the 2 and the second draws both 5s.
void WidgetManager::DrawOverlaysBelow(Graphics& g, int limit) {
    while (!overlays.empty() && lowestOverlayPriority < limit) {
        const int layer = lowestOverlayPriority;
        std::vector<Overlay> due;
        std::vector<Overlay> later;
        for (const Overlay& overlay : overlays) {
            (overlay.layerPriority == layer ? due : later).push_back(overlay);
        }
        // The queue and its minimum are rebuilt before drawing, so an overlay that
        // DrawOverlayLayer defers is picked up in a later round.
        overlays = std::move(later);
        lowestOverlayPriority = INT_MAX;
        for (const Overlay& overlay : overlays) {
            lowestOverlayPriority = std::min(lowestOverlayPriority, overlay.layerPriority);
        }
        for (const Overlay& overlay : due) {
            int absX = 0;
            int absY = 0;
            // Overlays are placed at the widget's absolute position because they are drawn outside
            // its parent's translation.
            overlay.widget->GetAbsolutePosition(absX, absY);
            Graphics overlayGraphics(g);
            overlayGraphics.Translate(float(absX), float(absY));
            overlay.widget->DrawOverlayLayer(overlayGraphics, layer);
        }
    }
}

void WidgetManager::SetPointerMapping(const Rect& source, const Rect& destination) {
    mouseSource = source;
    mouseDestination = destination;
    // The margin is counted on both sides. A destination of {80, 0, 640, 480} gives a width of 800
    // and a height of 480.
    width = destination.width + 2 * destination.x;
    height = destination.height + 2 * destination.y;
}

void WidgetManager::MapPoint(int& px, int& py) const {
    px = MapCoordinate(px, mouseSource.x, mouseSource.width, mouseDestination.x,
                       mouseDestination.width);
    py = MapCoordinate(py, mouseSource.y, mouseSource.height, mouseDestination.y,
                       mouseDestination.height);
}

// Takes px and py in the container's coordinates. The top child is tried first, and its
// descendants are tried before the child itself. belowModal is shared by reference through the
// recursion, so once the modal widget is passed, every later widget anywhere in the walk gets
// belowModalMod.
Widget* WidgetManager::FindWidgetIn(WidgetContainer& container, int px, int py, int flags,
                                    bool& belowModal, int* localX, int* localY) {
    for (auto it = container.children.rbegin(); it != container.children.rend(); ++it) {
        Widget* child = *it;
        int childFlags = child->flagChanges.ApplyTo(container.flagChanges.ApplyTo(flags));
        if (belowModal) childFlags = belowModalMod.ApplyTo(childFlags);
        // A hidden or mouse-less child is skipped with its whole subtree, but the modal check
        // below still runs for it.
        if (child->visible && (childFlags & kMouseBit)) {
            if (Widget* inner = FindWidgetIn(*child, px - child->x, py - child->y, childFlags,
                                             belowModal, localX, localY)) {
                return inner;
            }
            // GetHitRect is tested in the parent's coordinates and HitsPoint in the child's own.
            if (child->selfHittable && child->GetHitRect().Contains(px, py) &&
                child->HitsPoint(px - child->x, py - child->y)) {
                if (localX) *localX = px - child->x;
                if (localY) *localY = py - child->y;
                return child;
            }
        }
        // Everything met after the base modal widget in this top-down walk lies below it.
        if (child == modalWidget) belowModal = true;
    }
    return nullptr;
}

Widget* WidgetManager::FindWidgetAt(int gameX, int gameY, int* localX, int* localY) {
    const int flags = windowActive ? defaultBits : inactiveMod.ApplyTo(defaultBits);
    bool belowModal = false;
    Widget* found = FindWidgetIn(*this, gameX, gameY, flags, belowModal, localX, localY);
    // A disabled widget that is hit yields null instead of letting widgets beneath it take the
    // point.
    return found && found->disabled ? nullptr : found;
}

void WidgetManager::EnterStep(Widget* widget) {
    widget->hovered = true;
    widget->PointerEntered();
    if (widget->handCursor) widget->ShowHandCursor(true);
}

void WidgetManager::LeaveStep(Widget* widget) {
    widget->hovered = false;
    widget->PointerLeft();
    if (widget->handCursor) widget->ShowHandCursor(false);
}

// When neither the point nor the hover has changed, nothing is sent unless `repeat` is set.
// hoverWidget is set before the leave and enter calls, so those handlers see the new hover.
void WidgetManager::MoveStep(int gameX, int gameY, bool repeat) {
    const bool samePoint = !repeat && gameX == lastPointerX && gameY == lastPointerY;
    lastPointerX = gameX;
    lastPointerY = gameY;
    int localX = 0;
    int localY = 0;
    Widget* under = FindWidgetAt(gameX, gameY, &localX, &localY);
    if (under == hoverWidget && samePoint) return;
    if (under != hoverWidget) {
        Widget* old = hoverWidget;
        hoverWidget = under;
        if (old) LeaveStep(old);
        if (under) EnterStep(under);
    }
    if (under) under->MouseMoved(localX, localY);
}

void WidgetManager::MouseMoved(int windowX, int windowY) {
    lastInputTick = tickCount;
    // While any press is held, moves are handled as drags.
    if (heldButtons != 0) {
        MouseDragged(windowX, windowY);
        return;
    }
    MapPoint(windowX, windowY);
    pointerInside = true;
    MoveStep(windowX, windowY);
}

void WidgetManager::MouseDragged(int windowX, int windowY) {
    lastInputTick = tickCount;
    MapPoint(windowX, windowY);
    pointerInside = true;
    lastPointerX = windowX;
    lastPointerY = windowY;
    // During a drag only the capture can be the hover.
    if (hoverWidget && hoverWidget != captureWidget) {
        Widget* old = hoverWidget;
        hoverWidget = nullptr;
        LeaveStep(old);
    }
    if (!captureWidget) return;
    int absX = 0;
    int absY = 0;
    captureWidget->GetAbsolutePosition(absX, absY);
    captureWidget->MouseDragged(windowX - absX, windowY - absY);
    if (!captureWidget) return; // the handler may have removed it
    // The hover follows whether the pointer is over the capture: leaving the capture drops the
    // hover, and returning restores it.
    if (FindWidgetAt(windowX, windowY) != captureWidget) {
        if (hoverWidget) {
            Widget* old = hoverWidget;
            hoverWidget = nullptr;
            LeaveStep(old);
        }
    } else if (hoverWidget != captureWidget) {
        hoverWidget = captureWidget;
        EnterStep(captureWidget);
    }
}

void WidgetManager::MousePressed(int windowX, int windowY, int clickCode) {
    lastInputTick = tickCount;
    const int bit = ButtonBitForCode(clickCode);
    physicalButtons |= bit;
    MapPoint(windowX, windowY);
    pointerInside = true;
    // MoveStep runs first, so the hover is current before the press is handled.
    MoveStep(windowX, windowY);
    if (dismissWidget) {
        int absX = 0;
        int absY = 0;
        dismissWidget->GetAbsolutePosition(absX, absY);
        // The press is tested in game points against the pop-up's absolute rectangle. The pop-up
        // is removed before the target is found, so the press reaches what lay beneath it.
        if (!Rect{absX, absY, dismissWidget->width, dismissWidget->height}.Contains(windowX,
                                                                                    windowY)) {
            Widget* dismissed = dismissWidget;
            dismissWidget = nullptr;
            if (dismissed->Parent()) dismissed->Parent()->RemoveChild(dismissed);
        }
    }
    int localX = 0;
    int localY = 0;
    Widget* target = FindWidgetAt(windowX, windowY, &localX, &localY);
    // A second button pressed during a capture goes to the same capture.
    if (captureWidget) {
        // A captured press goes to the capture, relative to its own position.
        target = captureWidget;
        int absX = 0;
        int absY = 0;
        target->GetAbsolutePosition(absX, absY);
        localX = windowX - absX;
        localY = windowY - absY;
    }
    // The bit is set before the target check, so after a press on empty space, later moves are
    // handled as drags until the release.
    heldButtons |= bit;
    lastPressButton = clickCode < 0 ? -1 : (clickCode == 3 ? 2 : 1);
    if (!target) return;
    captureWidget = target;
    if (target->TakesFocusOnPress()) SetFocus(target);
    target->pressed = true;
    target->MousePressed(localX, localY, clickCode);
}

void WidgetManager::MouseReleased(int windowX, int windowY, int clickCode) {
    lastInputTick = tickCount;
    const int bit = ButtonBitForCode(clickCode);
    physicalButtons &= ~bit;
    MapPoint(windowX, windowY);
    // The capture is kept until its last held button goes up.
    if (captureWidget && (heldButtons & bit)) {
        heldButtons &= ~bit;
        Widget* widget = captureWidget;
        if (heldButtons == 0) captureWidget = nullptr;
        widget->pressed = false;
        int parentX = 0;
        int parentY = 0;
        // The parent's absolute position plus x and y equals the widget's own absolute position.
        if (widget->Parent()) widget->Parent()->GetAbsolutePosition(parentX, parentY);
        widget->MouseReleased(windowX - parentX - widget->x, windowY - parentY - widget->y,
                              clickCode);
    } else {
        heldButtons &= ~bit;
    }
    // The hover is recomputed after the release, because the capture no longer holds it.
    MoveStep(windowX, windowY);
}

void WidgetManager::PointerExited() {
    lastInputTick = tickCount;
    pointerInside = false;
    if (hoverWidget) {
        Widget* old = hoverWidget;
        hoverWidget = nullptr;
        LeaveStep(old);
    }
}

void WidgetManager::ReleaseCaptureWithMouseUps() {
    Widget* widget = captureWidget;
    if (!widget) return;
    const int held = heldButtons;
    // The capture is cleared before the mouse-ups, so their handlers see no capture. The ups go
    // left, right and then middle, with codes 1, -1 and 3, at the last pointer position.
    captureWidget = nullptr;
    heldButtons = 0;
    widget->pressed = false;
    int absX = 0;
    int absY = 0;
    widget->GetAbsolutePosition(absX, absY);
    const int px = lastPointerX - absX;
    const int py = lastPointerY - absY;
    if (held & kLeftButtonBit) widget->MouseReleased(px, py, 1);
    if (held & kRightButtonBit) widget->MouseReleased(px, py, -1);
    if (held & kMiddleButtonBit) widget->MouseReleased(px, py, 3);
}

void WidgetManager::ReleaseHeldButtons() {
    if (captureWidget && heldButtons != 0) ReleaseCaptureWithMouseUps();
    heldButtons = 0;
    captureWidget = nullptr;
}

void WidgetManager::WheelTurned(int delta) {
    lastInputTick = tickCount;
    if (focus) focus->WheelTurned(delta);
}

// During a capture the hover can only be dropped, never moved to a new widget.
void WidgetManager::RecheckPointer() {
    if (captureWidget) {
        if (hoverWidget && FindWidgetAt(lastPointerX, lastPointerY) != hoverWidget) {
            Widget* old = hoverWidget;
            hoverWidget = nullptr;
            LeaveStep(old);
        }
    } else if (pointerInside) {
        MoveStep(lastPointerX, lastPointerY, true);
    }
}

// The references are dropped in order: the hover gets its leave, the capture its mouse-ups and the
// focus FocusLost; the remaining pointers are simply cleared.
void WidgetManager::ForgetWidget(Widget* widget) {
    if (hoverWidget == widget) {
        hoverWidget = nullptr;
        LeaveStep(widget);
    }
    if (captureWidget == widget) ReleaseCaptureWithMouseUps();
    if (focus == widget) {
        focus = nullptr;
        widget->FocusLost();
    }
    if (modalWidget == widget) modalWidget = nullptr;
    if (dismissWidget == widget) dismissWidget = nullptr;
    if (ctrlTabTarget == widget) ctrlTabTarget = nullptr;
}

void WidgetManager::ForgetInModalStack(Widget* widget) {
    for (ModalEntry& entry : modalStack) {
        if (entry.previousModal == widget) entry.previousModal = nullptr;
        if (entry.previousFocus == widget) entry.previousFocus = nullptr;
    }
}

// focus is nulled before FocusLost, so the old widget sees it has no focus. A widget from another
// tree or from none is refused, which leaves the focus empty. FocusGained waits for the window to
// become active.
void WidgetManager::SetFocus(Widget* widget) {
    if (focus == widget) return;
    if (Widget* old = focus) {
        focus = nullptr;
        old->FocusLost();
    }
    if (widget && widget->Manager() == this) {
        focus = widget;
        if (windowActive) widget->FocusGained();
    }
}

void WidgetManager::KeyPressed(int key) {
    lastInputTick = tickCount;
    if (key >= 0 && key < kVkKeyCount) keyHeld[size_t(key)] = true;
    if (focus) focus->KeyPressed(key);
}

void WidgetManager::KeyReleased(int key) {
    lastInputTick = tickCount;
    if (key >= 0 && key < kVkKeyCount) keyHeld[size_t(key)] = false;
    // The release of Tab while Control is held is not delivered, matching the Ctrl+Tab handling in
    // CharTyped.
    if (key == kVkTab && IsKeyDown(kVkControl)) return;
    if (focus) focus->KeyReleased(key);
}

void WidgetManager::CharTyped(char ch) {
    lastInputTick = tickCount;
    if (ch == '\t' && IsKeyDown(kVkControl)) {
        if (ctrlTabTarget) ctrlTabTarget->CharTyped('\t');
        return;
    }
    if (focus) focus->CharTyped(ch);
}

void WidgetManager::FocusLost() {
    physicalButtons = 0;
    // Each held key is released to the focus before the window is marked inactive. heldButtons and
    // the capture stay as they are.
    for (int key = 0; key < kVkKeyCount; ++key) {
        if (keyHeld[size_t(key)]) {
            keyHeld[size_t(key)] = false;
            if (focus) focus->KeyReleased(key);
        }
    }
    windowActive = false;
    if (focus) focus->FocusLost();
}

void WidgetManager::FocusGained() {
    windowActive = true;
    if (focus) focus->FocusGained();
}

void WidgetManager::ApplyModalMod() {
    if (!modalWidget) return;
    // IsBeneath is the depth-first order from the root, so a widget met earlier in that walk than
    // the modal widget lies below it.
    auto isBelowModal = [&](Widget* w) {
        return w && w != modalWidget && IsBeneath(w, modalWidget);
    };
    if (belowModalMod.removeFlags & kMouseBit) {
        if (isBelowModal(captureWidget)) ReleaseCaptureWithMouseUps();
        if (isBelowModal(hoverWidget)) {
            Widget* old = hoverWidget;
            hoverWidget = nullptr;
            LeaveStep(old);
        }
    }
    if ((belowModalMod.removeFlags & kFocusBit) && isBelowModal(focus)) SetFocus(nullptr);
}

void WidgetManager::PushModal(Widget* widget, const FlagsMod& belowMod) {
    // Each entry saves the modal, focus and modifier that were in force before this push.
    modalStack.push_back({widget, modalWidget, focus, belowModalMod});
    modalWidget = widget;
    belowModalMod = belowMod;
    ApplyModalMod();
}

void WidgetManager::PopModal(Widget* widget) {
    // Only the top modal can be popped.
    if (modalStack.empty() || modalStack.back().widget != widget) return;
    do {
        const ModalEntry entry = modalStack.back();
        modalStack.pop_back();
        modalWidget = entry.previousModal;
        belowModalMod = entry.previousBelowMod;
        ApplyModalMod();
        if (!focus && entry.previousFocus) SetFocus(entry.previousFocus);
    } while (!modalWidget && !modalStack.empty());
}

} // namespace Quilo
