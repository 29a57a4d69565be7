// ZurerEzaBase: the registry of open dialogs by id.
#include "framework/Dialog.h"
#include "framework/ZurerEzaBase.h"

namespace Quilo {

// Builds the plain Dialog with this object as its listener; ShowDialog attaches what it returns.
std::unique_ptr<Dialog> ZurerEzaBase::CreateDialogObject(int id, bool modal,
                                                         const std::string& header,
                                                         const std::string& lines,
                                                         const std::string& footer,
                                                         DialogButtons buttons) {
    return std::make_unique<Dialog>(id, modal, header, lines, footer, buttons, this);
}

Dialog* ZurerEzaBase::ShowDialog(int id, bool modal, const std::string& header,
                                 const std::string& lines, const std::string& footer,
                                 DialogButtons buttons) {
    CloseDialog(id);
    return AttachDialog(id, CreateDialogObject(id, modal, header, lines, footer, buttons));
}

Dialog* ZurerEzaBase::AttachDialog(int id, std::unique_ptr<Dialog> dialog) {
    // Any dialog already under this id is closed first, so the new one replaces it; a null dialog
    // returns nullptr, but only after that close.
    CloseDialog(id);
    if (!dialog) return nullptr;
    // A width of zero means unsized: the dialog gets half the application's width, centred, a
    // fifth of the height down. For an 800×600 window it is 400 wide at x 200, y 120.
    if (dialog->width == 0) {
        const int dialogWidth = width / 2;
        dialog->Resize((width - dialogWidth) / 2, height / 5, dialogWidth,
                       dialog->GetPreferredHeight(dialogWidth));
    }
    Dialog* shown = dialog.get();
    dialogs_[id] = std::move(dialog);
    widgetManager_->AddChild(shown);
    if (shown->IsModal()) {
        widgetManager_->PushModal(shown);
        OnModalOpen();
    }
    return shown;
}

Dialog* ZurerEzaBase::FindDialog(int id) const {
    const auto found = dialogs_.find(id);
    return found == dialogs_.end() ? nullptr : found->second.get();
}

bool ZurerEzaBase::CloseDialog(int id) {
    const auto found = dialogs_.find(id);
    if (found == dialogs_.end()) return false;
    // Taken out of the map first, so FindDialog no longer finds it during the widget manager calls
    // below.
    std::unique_ptr<Dialog> dialog = std::move(found->second);
    dialogs_.erase(found);
    // A dialog closed with no result set (-1) reports 0.
    if (dialog->Result() == -1) dialog->SetResult(0);
    widgetManager_->RemoveChild(dialog.get());
    if (dialog->IsModal()) {
        // Closing runs OnModalClose before PopModal, the reverse of opening's PushModal then
        // OnModalOpen.
        OnModalClose();
        widgetManager_->PopModal(dialog.get());
    }
    // Ownership passes to DeleteWidgetLater; the object is not destroyed here.
    DeleteWidgetLater(dialog.release());
    return true;
}

} // namespace Quilo
