// Dialog: a framed widget with a header, body lines, a footer and buttons, registered by
// id with the application (ZurerEzaBase::AttachDialog and friends). This is the plain
// dialog the registry needs: it keeps its texts, its modality and its result (-1 while
// open) and reports its buttons to a DialogListener (borrowed). It draws nothing of its
// own; richer dialogs derive from it.
#pragma once

#include "framework/ButtonListener.h"
#include "framework/Widget.h"

#include <string>

namespace Quilo {

enum class DialogButtons { None = 0, YesNo = 1, OkCancel = 2, Footer = 3 };

class Dialog : public Widget {
  public:
    static constexpr int kYesButton = 1000;
    static constexpr int kNoButton = 1001;

    Dialog(int id, bool modal, std::string header, std::string lines, std::string footer,
           DialogButtons buttons, DialogListener* listener);

    // Height the dialog wants at `forWidth` (room for header, lines and footer).
    virtual int GetPreferredHeight(int forWidth) const;

    int Id() const { return id_; }
    bool IsModal() const { return modal_; }
    int Result() const { return result_; }
    void SetResult(int value) { result_ = value; }
    const std::string& Header() const { return header_; }
    const std::string& Lines() const { return lines_; }
    const std::string& Footer() const { return footer_; }
    DialogButtons Buttons() const { return buttons_; }
    // A button of this dialog was pressed or released: tells the listener.
    void ButtonPressed(int buttonId);
    void ButtonReleased(int buttonId);

  private:
    int id_;
    bool modal_;
    std::string header_;
    std::string lines_;
    std::string footer_;
    DialogButtons buttons_;
    DialogListener* listener_;
    int result_ = -1;
};

} // namespace Quilo
