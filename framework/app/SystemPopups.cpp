// ZurerEzaBase: system message boxes, fatal error boxes and the screensaver error log.
#include "framework/app/ScreenSaverLog.h"
#include "framework/app/ZurerEzaBase.h"
#include "platform/AppDataFolder.h"
#include "platform/CloseSignals.h"
#include "platform/Window.h"

#include <algorithm>
#include <cstdio>

namespace Quilo {

void ZurerEzaBase::BeginSystemPopup() {
    // The box shows above the game, full screen or not: leaving full screen for it would
    // show the picture cropped and misplaced until the box closes.
    systemPopupShowing_ = true;
}

void ZurerEzaBase::EndSystemPopup() {
    systemPopupShowing_ = false;
    // The box held the loop: no catching up, and no button stays down behind it.
    DropUpdateBacklog();
    if (window_) window_->CaptureMouse(false);
    widgetManager_->ReleaseHeldButtons();
}

bool ZurerEzaBase::KeepBoxWaiting() {
    if (window_) {
        std::vector<WindowMessage> arrived;
        window_->PumpEvents(arrived);
        for (const WindowMessage& message : arrived) {
            // The window keeps its picture and its place, and a close is queued for the
            // loop; the player's other input belongs to the box.
            if (message.type == MessageType::Paint ||
                message.type == MessageType::WindowPosChanged ||
                message.type == MessageType::Close) {
                HandleWindowMessage(message);
            }
        }
    }
    const bool closeQueued =
        std::any_of(messageQueue_.begin(), messageQueue_.end(),
                    [](const WindowMessage& m) { return m.type == MessageType::Close; });
    // A close signal stays raised: the loop's next pump turns it into the close.
    return !closeQueued && !(closeSignals_ && CloseSignals::Raised());
}

MessageBoxAnswer ZurerEzaBase::ShowMessageBox(const std::string& text, const std::string& caption,
                                              MessageBoxButtons buttons, MessageBoxKind kind) {
    if (screenSaverMode) {
        LogScreenSaverError(text);
        return MessageBoxAnswer::None;
    }
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    // Tools and tests that use the application without starting it only report on
    // standard error: nobody would see a box there.
    if (!initStarted_) return MessageBoxAnswer::None;
    BeginSystemPopup();
    const MessageBoxAnswer answer = Quilo::ShowMessageBox(
        kind, buttons, caption, text, window_.get(), [this] { return KeepBoxWaiting(); });
    EndSystemPopup();
    return answer;
}

void ZurerEzaBase::ShowError(const std::string& text) {
    if (screenSaverMode) {
        LogScreenSaverError(text);
        return;
    }
    std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
    if (!initStarted_) return;
    BeginSystemPopup();
    if (!shuttingDown_) {
        Quilo::ShowMessageBox(MessageBoxKind::Error, MessageBoxButtons::Ok,
                              GetString("FATAL_ERROR", "FATAL ERROR"), text, window_.get(),
                              [this] { return KeepBoxWaiting(); });
    }
    EndSystemPopup();
}

void ZurerEzaBase::LogScreenSaverError(const std::string& text) {
    if (!screenSaverLog_) {
        // Without a per-user folder the text goes to standard error instead.
        const std::string folder = AppDataFolder(fullCompanyName, productName);
        if (folder.empty()) {
            std::fprintf(stderr, "%s\n", text.c_str());
            return;
        }
        screenSaverLog_ = std::make_unique<ScreenSaverLog>(folder);
    }
    screenSaverLog_->Append(text, LocalTimeOfDay(), clock_.Ticks());
}

} // namespace Quilo
