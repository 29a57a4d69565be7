// DialogListener: the call-back interface through which a Dialog reports presses and
// clicks of its buttons (1000 for YES or OK, 1001 for NO or CANCEL) by dialog id. The
// application object is every dialog's listener unless told otherwise; dialogs borrow it.
#pragma once

namespace Quilo {

class DialogListener {
  public:
    virtual ~DialogListener() = default;
    // The mouse went down on the dialog's YES/OK or NO/CANCEL button (a game may sound a
    // click here).
    virtual void DialogPressStarted(int dialogId, int buttonId) { (void)dialogId, (void)buttonId; }
    // The button was clicked: the dialog's `result` is now `buttonId`; the listener usually
    // kills the dialog here.
    virtual void DialogClicked(int dialogId, int buttonId) { (void)dialogId, (void)buttonId; }
};

} // namespace Quilo
