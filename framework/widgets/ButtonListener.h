// ButtonListener: the call-back interface through which a ButtonWidget reports to whoever
// listens (a dialog, the application object, a game screen), naming the button by its
// integer id. Listeners are borrowed, never owned, by the buttons that call them. Every
// operation defaults to doing nothing.
#pragma once

namespace Quilo {

class ButtonListener {
  public:
    virtual ~ButtonListener() = default;
    // A mouse button went down on the button (clickCount 2 for a double click); the form
    // with a click count forwards to the plain one.
    virtual void PressStarted(int id, int clickCount) {
        (void)clickCount;
        PressStarted(id);
    }
    virtual void PressStarted(int id) { (void)id; }
    // A press released over the button: the click.
    virtual void Clicked(int id) { (void)id; }
    // Every update while the button is held with the pointer over it.
    virtual void HeldTick(int id) { (void)id; }
    // The pointer moved onto / off the button.
    virtual void HoverStarted(int id) { (void)id; }
    virtual void HoverEnded(int id) { (void)id; }
    // The pointer moved over the button; local coordinates.
    virtual void HoverMoved(int id, int x, int y) { (void)id, (void)x, (void)y; }
};

} // namespace Quilo
