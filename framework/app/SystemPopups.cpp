// ZurerEzaBase: system message boxes, fatal error boxes and the screensaver error log.
#include "framework/app/DrawnMessageBox.h"
#include "framework/app/ScreenSaverLog.h"
#include "framework/app/ZurerEzaBase.h"
#include "platform/AppDataFolder.h"
#include "platform/CloseSignals.h"
#include "platform/Window.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <utility>

namespace Quilo {
namespace {

// A drawn box's wait between looks at the player's input: about a frame.
constexpr uint32_t kBoxPassMs = 10;

} // namespace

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
            // loop; the player's other input belongs to the box (a drawn one takes it,
            // HandleWindowMessage).
            if (message.type == MessageType::Paint ||
                message.type == MessageType::WindowPosChanged ||
                message.type == MessageType::Close || (drawnBox_ && IsInputMessage(message.type))) {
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
    const MessageBoxAnswer answer = AskInBox(kind, buttons, caption, text);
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
        AskInBox(MessageBoxKind::Error, MessageBoxButtons::Ok,
                 GetString("FATAL_ERROR", "FATAL ERROR"), text);
    }
    EndSystemPopup();
}

MessageBoxAnswer ZurerEzaBase::AskInBox(MessageBoxKind kind, MessageBoxButtons buttons,
                                        const std::string& caption, const std::string& text) {
    if (drawnMessageBoxes) {
        if (widgetManager_->GetScreenImage() && !shuttingDown_)
            return ShowDrawnMessageBox(buttons, caption, text);
        // With no picture to draw in (an error before the window, or after it), the page
        // that hosts a browser's program still shows the player why the game stops.
        ShowBoxInHost(kind, caption, text);
        return MessageBoxAnswer::None;
    }
    return Quilo::ShowMessageBox(kind, buttons, caption, text, window_.get(),
                                 [this] { return KeepBoxWaiting(); });
}

MessageBoxAnswer ZurerEzaBase::ShowDrawnMessageBox(MessageBoxButtons buttons,
                                                   const std::string& caption,
                                                   const std::string& text) {
    if (!widgetManager_->GetScreenImage() || shuttingDown_) return MessageBoxAnswer::None;
    std::optional<MessageBoxAnswer> answer;
    {
        DrawnMessageBox box(*this, buttons, caption, text);
        DrawnMessageBox* const outer = std::exchange(drawnBox_, &box);
        while (!box.Answer()) {
            if (box.Paint())
                Present();
            else
                PresentHeldFrame(0);
            // The sleep is where a browser's page gets its turn: it draws the canvas and
            // hands over the player's input only then.
            clock_.Sleep(kBoxPassMs);
            if (!KeepBoxWaiting()) break;
        }
        drawnBox_ = outer;
        answer = box.Answer();
    }
    // The frame as it was before the box goes out at the next draw, whatever the pacer
    // held back now.
    forceDraw_ = true;
    Present();
    return answer.value_or(MessageBoxAnswer::None);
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
