// DialogListener: the call-back interface through which a Dialog reports presses and
// clicks of its buttons (1000 for YES or OK, 1001 for NO or CANCEL) by dialog id. The
// application object is every dialog's listener unless told otherwise; dialogs borrow it.
#pragma once

namespace Quilo {

class DialogListener {
  public:
    virtual ~DialogListener() = default;
    virtual void DialogPressStarted(int dialogId, int buttonId) { (void)dialogId, (void)buttonId; }
    virtual void DialogClicked(int dialogId, int buttonId) { (void)dialogId, (void)buttonId; }
};

} // namespace Quilo
