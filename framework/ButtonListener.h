// ButtonListener and DialogListener: the call-back interfaces through which buttons and
// dialogs report to whoever listens (usually the application object). Listeners are
// borrowed, never owned, by the widgets that call them. Every operation defaults to
// doing nothing.
#pragma once

namespace Quilo {

class ButtonListener {
  public:
    virtual ~ButtonListener() = default;
    // The press with a click count forwards to the plain press.
    virtual void ButtonPress(int id, int clickCount) {
        (void)clickCount;
        ButtonPress(id);
    }
    virtual void ButtonPress(int id) { (void)id; }
    virtual void ButtonDepress(int id) { (void)id; }
    virtual void ButtonDownTick(int id) { (void)id; }
    virtual void ButtonMouseEnter(int id) { (void)id; }
    virtual void ButtonMouseLeave(int id) { (void)id; }
    virtual void ButtonMouseMove(int id, int x, int y) { (void)id, (void)x, (void)y; }
};

class DialogListener {
  public:
    virtual ~DialogListener() = default;
    virtual void DialogButtonPress(int dialogId, int buttonId) { (void)dialogId, (void)buttonId; }
    virtual void DialogButtonDepress(int dialogId, int buttonId) { (void)dialogId, (void)buttonId; }
};

} // namespace Quilo
