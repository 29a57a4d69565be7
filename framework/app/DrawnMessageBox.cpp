#include "framework/app/DrawnMessageBox.h"

#include "framework/app/ZurerEzaBase.h"
#include "framework/dialogs/Dialog.h"
#include "framework/widgets/WidgetManager.h"
#include "graphics/Graphics.h"
#include "platform/VirtualKeys.h"

#include <algorithm>
#include <climits>

namespace Quilo {
namespace {

// Never a game's own dialog id: the box is not in the application's dialog registry.
constexpr int kBoxDialogId = INT_MIN;

DialogButtons DialogButtonsFor(MessageBoxButtons buttons) {
    switch (buttons) {
    case MessageBoxButtons::YesNo:
        return DialogButtons::YesNo;
    case MessageBoxButtons::OkCancel:
        return DialogButtons::OkCancel;
    case MessageBoxButtons::Ok:
        break;
    }
    return DialogButtons::Footer;
}

} // namespace

DrawnMessageBox::DrawnMessageBox(ZurerEzaBase& app, MessageBoxButtons buttons,
                                 const std::string& caption, const std::string& text)
    : app_(app), buttons_(buttons) {
    WidgetManager& widgets = app.GetWidgetManager();
    if (auto* screen = dynamic_cast<MemoryImage*>(widgets.GetScreenImage())) {
        if (const uint32_t* pixels = screen->GetPixels()) {
            frame_.SetPixels(pixels, screen->GetWidth(), screen->GetHeight());
            // Whatever the screen keeps in its alpha, the frame goes back as it was seen.
            frame_.SetSurfaceMode(false, false);
        }
    }
    const DialogButtons set = DialogButtonsFor(buttons);
    const std::string footer =
        set == DialogButtons::Footer ? app.GetString("DIALOG_BUTTON_OK", "OK") : std::string();
    dialog_ = app.CreateDialogObject(kBoxDialogId, true, caption, text, footer, set);
    dialog_->owner = this;
    // Above anything the game may add meanwhile; and with the frame put back under it,
    // nothing of the game needs drawing again for it.
    dialog_->zOrder = INT_MAX;
    for (DialogButton* button : {dialog_->firstButton.get(), dialog_->secondButton.get()}) {
        if (button) button->zOrder = INT_MAX;
    }
    dialog_->translucent = false;
    const int boxWidth = std::max(1, app.width / 2);
    const int boxHeight = std::min(dialog_->MeasureHeight(boxWidth), app.height);
    dialog_->Resize((app.width - boxWidth) / 2, (app.height - boxHeight) / 2, boxWidth, boxHeight);
    widgets.AddChild(dialog_.get());
    widgets.PushModal(dialog_.get());
}

DrawnMessageBox::~DrawnMessageBox() {
    app_.GetWidgetManager().PopModal(dialog_.get());
    // The dialog takes its buttons off the manager with it.
    dialog_.reset();
    PutBackFrame();
}

void DrawnMessageBox::Take(const WindowMessage& message) {
    if (answer_) return;
    if (message.type == MessageType::KeyDown) {
        if (message.wParam == uint64_t(kVkReturn)) DialogClicked(kBoxDialogId, Dialog::kYesButton);
        if (message.wParam == uint64_t(kVkEscape)) {
            // The refusal; a box with OK alone has nothing else to say.
            if (buttons_ == MessageBoxButtons::Ok)
                answer_ = MessageBoxAnswer::Ok;
            else
                DialogClicked(kBoxDialogId, Dialog::kNoButton);
        }
        return;
    }
    if (!IsMouseMessage(message.type)) return;
    WidgetManager& widgets = app_.GetWidgetManager();
    const int px = PointX(message.lParam);
    const int py = PointY(message.lParam);
    widgets.MouseMoved(px, py);
    switch (message.type) {
    case MessageType::LeftButtonDown:
        widgets.MousePressed(px, py, 1);
        break;
    case MessageType::LeftButtonDoubleClick:
        widgets.MousePressed(px, py, 2);
        break;
    case MessageType::LeftButtonUp:
        widgets.MouseReleased(px, py, 1);
        break;
    default:
        break;
    }
}

bool DrawnMessageBox::Paint() {
    const bool changed = !painted_ || dialog_->IsDirty() ||
                         (dialog_->firstButton && dialog_->firstButton->IsDirty()) ||
                         (dialog_->secondButton && dialog_->secondButton->IsDirty());
    if (!changed) return false;
    // The box may have been dragged: the whole frame goes back, then the box over it.
    PutBackFrame();
    dialog_->Invalidate();
    if (dialog_->firstButton) dialog_->firstButton->Invalidate();
    if (dialog_->secondButton) dialog_->secondButton->Invalidate();
    app_.GetWidgetManager().PaintScreen(true);
    painted_ = true;
    return true;
}

void DrawnMessageBox::DialogClicked(int, int buttonId) {
    if (answer_) return;
    const bool yesNo = buttons_ == MessageBoxButtons::YesNo;
    if (buttonId == Dialog::kYesButton)
        answer_ = yesNo ? MessageBoxAnswer::Yes : MessageBoxAnswer::Ok;
    else if (buttonId == Dialog::kNoButton)
        answer_ = yesNo ? MessageBoxAnswer::No : MessageBoxAnswer::Cancel;
}

void DrawnMessageBox::PutBackFrame() {
    Image* screen = app_.GetWidgetManager().GetScreenImage();
    if (!screen || !frame_.HasBits()) return;
    Graphics g(*screen);
    g.DrawImage(frame_, 0, 0);
}

} // namespace Quilo
