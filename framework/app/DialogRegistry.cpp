// ZurerEzaBase: the registry of open dialogs by id.
#include "framework/app/ZurerEzaBase.h"
#include "framework/dialogs/Dialog.h"

#include <algorithm>

namespace Quilo {

// Only builds the dialog, passing this application to it; nothing registers it or adds it to the
// widget manager, so the caller must attach or place it itself.
std::unique_ptr<Dialog> ZurerEzaBase::CreateDialogObject(int id, bool modal,
                                                         const std::string& header,
                                                         const std::string& lines,
                                                         const std::string& footer,
                                                         DialogButtons buttons) {
    return std::make_unique<Dialog>(id, modal, header, lines, footer, buttons, this);
}

// Any dialog already open under this id is closed first, so the registry holds at most one dialog
// per id after this call.
Dialog* ZurerEzaBase::ShowDialog(int id, bool modal, const std::string& header,
                                 const std::string& lines, const std::string& footer,
                                 DialogButtons buttons) {
    CloseDialog(id);
    return AttachDialog(id, CreateDialogObject(id, modal, header, lines, footer, buttons));
}

// Registers the dialog under its own dialogId; a null dialog registers nothing and yields null.
Dialog* ZurerEzaBase::AttachDialog(std::unique_ptr<Dialog> dialog) {
    if (!dialog) return nullptr;
    const int id = dialog->dialogId;
    return AttachDialog(id, std::move(dialog));
}

Dialog* ZurerEzaBase::AttachDialog(int id, std::unique_ptr<Dialog> dialog) {
    // The old dialog under this id is closed even when the new one is null.
    CloseDialog(id);
    if (!dialog) return nullptr;
    // A width of 0 marks an unsized dialog: it gets half the application's width, centred
    // horizontally, its top a fifth of the way down, and the height it measures for that width; an
    // 800x600 application gives a box 400 wide at x 200, y 120.
    if (dialog->width == 0) {
        const int dialogWidth = width / 2;
        dialog->Resize((width - dialogWidth) / 2, height / 5, dialogWidth,
                       dialog->MeasureHeight(dialogWidth));
    }
    // The pointer is taken before the move; the registry owns the dialog, while the widget manager
    // and the caller only borrow it.
    Dialog* shown = dialog.get();
    dialogs_.emplace_back(id, std::move(dialog));
    widgetManager_->AddChild(shown);
    // CloseDialog undoes both of these steps for a modal dialog.
    if (shown->modal) {
        widgetManager_->PushModal(shown);
        OnModalOpen();
    }
    return shown;
}

// A linear search in attach order that returns the first match, or null when no dialog has this
// id.
Dialog* ZurerEzaBase::FindDialog(int id) const {
    const auto found = std::find_if(dialogs_.begin(), dialogs_.end(),
                                    [id](const auto& entry) { return entry.first == id; });
    return found == dialogs_.end() ? nullptr : found->second.get();
}

// These are borrowed pointers, valid only while their dialogs stay registered.
std::vector<Dialog*> ZurerEzaBase::GetDialogs() const {
    std::vector<Dialog*> dialogs;
    for (const auto& [id, dialog] : dialogs_)
        dialogs.push_back(dialog.get());
    return dialogs;
}

bool ZurerEzaBase::CloseDialog(int id, bool removeWidget, bool deleteWidget) {
    const auto found = std::find_if(dialogs_.begin(), dialogs_.end(),
                                    [id](const auto& entry) { return entry.first == id; });
    if (found == dialogs_.end()) return false;
    Dialog* dialog = found->second.release();
    dialogs_.erase(found);
    // A dialog closed without an answer reads as result 0 rather than kNoResult.
    if (dialog->result == Dialog::kNoResult) dialog->result = 0;
    if (removeWidget || deleteWidget) widgetManager_->RemoveChild(dialog);
    if (dialog->modal) {
        OnModalClose();
        widgetManager_->PopModal(dialog);
    }
    // Deletion goes through the main loop's delete-later list, so the dialog outlives this call.
    if (deleteWidget) DeleteWidgetLater(dialog);
    return true;
}

// Returns false for null, or when nothing is registered under the dialog's id.
bool ZurerEzaBase::CloseDialog(Dialog* dialog) {
    return dialog && CloseDialog(dialog->dialogId);
}

} // namespace Quilo
