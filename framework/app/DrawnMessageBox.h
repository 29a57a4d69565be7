// DrawnMessageBox: a message box drawn in the game's own picture, for a system without
// boxes of its own (a browser). It is a modal Dialog made by the application's
// CreateDialogObject, so a game's dialogs give it their look, centred over the frame that
// was on the screen when it opened; that frame is kept and put back under the box on
// each repaint and when the box goes, so nothing of the game is drawn while it waits.
//
// The box takes the player's input (Take): its buttons by mouse, Return for the first
// button (OK, YES) and Escape for the refusal (CANCEL, NO; OK when it is the only one).
// It answers the dialog's clicks itself, so a game's dialog listener never hears them.
// The application runs the wait (ZurerEzaBase::ShowDrawnMessageBox); the box only keeps
// state. Destroying it takes the dialog off the widget manager and puts the frame back.
#pragma once

#include "framework/dialogs/DialogListener.h"
#include "graphics/MemoryImage.h"
#include "platform/MessageBox.h"
#include "platform/WindowMessage.h"

#include <memory>
#include <optional>
#include <string>

namespace Quilo {

class Dialog;
class ZurerEzaBase;

class DrawnMessageBox : public DialogListener {
  public:
    // Opens the box over the application's screen image (which must exist). The box has
    // no icon: an error looks like a notice, in the look the game gave its dialogs.
    DrawnMessageBox(ZurerEzaBase& app, MessageBoxButtons buttons, const std::string& caption,
                    const std::string& text);
    ~DrawnMessageBox() override;

    DrawnMessageBox(const DrawnMessageBox&) = delete;
    DrawnMessageBox& operator=(const DrawnMessageBox&) = delete;

    // One message of the player's input (IsInputMessage: window points, virtual keys); all
    // of it belongs to the box while it is open.
    void Take(const WindowMessage& message);
    // Draws the box over the kept frame when it changed (or was never drawn); true when
    // it drew.
    bool Paint();
    // The player's answer, once given.
    std::optional<MessageBoxAnswer> Answer() const { return answer_; }

    // DialogListener: the box's own buttons.
    void DialogClicked(int dialogId, int buttonId) override;

  private:
    void PutBackFrame();

    ZurerEzaBase& app_;
    MessageBoxButtons buttons_;
    std::unique_ptr<Dialog> dialog_;
    MemoryImage frame_; // the picture under the box
    bool painted_ = false;
    std::optional<MessageBoxAnswer> answer_;
};

} // namespace Quilo
