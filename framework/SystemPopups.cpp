// ZurerEzaBase: system message boxes, fatal error boxes and the screensaver error log.
#include "framework/ScreenSaverLog.h"
#include "framework/ZurerEzaBase.h"
#include "platform/AppDataFolder.h"
#include "platform/Window.h"

#include <cstdio>

namespace Quilo {

void ZurerEzaBase::BeginSystemPopup() {
    // A box cannot show above a full-screen window on every desktop: leave full screen
    // for as long as it shows.
    if (window_ && window_->IsFullscreen() && window_->SetFullscreen(false))
        systemPopupShowing_ = true;
}

void ZurerEzaBase::EndSystemPopup() {
    if (systemPopupShowing_) {
        systemPopupShowing_ = false;
        if (window_) window_->SetFullscreen(true);
    }
    // The box held the loop: no catching up, and no button stays down behind it.
    DropUpdateBacklog();
    if (window_) window_->CaptureMouse(false);
    widgetManager_->ReleaseHeldButtons();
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
    const MessageBoxAnswer answer =
        Quilo::ShowMessageBox(kind, buttons, caption, text, window_.get());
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
                              GetString("FATAL_ERROR", "FATAL ERROR"), text, window_.get());
    }
    EndSystemPopup();
}

void ZurerEzaBase::LogScreenSaverError(const std::string& text) {
    if (!screenSaverLog_)
        screenSaverLog_ =
            std::make_unique<ScreenSaverLog>(AppDataFolder(fullCompanyName, productName));
    screenSaverLog_->Append(text, LocalTimeOfDay(), clock_.Ticks());
}

} // namespace Quilo
