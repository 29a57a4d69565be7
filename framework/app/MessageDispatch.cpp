// ZurerEzaBase: the window procedure, the deferred message queue and its dispatch, focus
// and automatic muting, and the mouse cursor.
#include "framework/app/ZurerEzaBase.h"

#include "framework/app/DrawnMessageBox.h"
#include "framework/demo/DemoCommand.h"
#include "graphics/DDInterface.h"
#include "platform/CloseSignals.h"
#include "platform/SingleInstance.h"
#include "platform/VirtualKeys.h"
#include "platform/Window.h"

#include <algorithm>

namespace Quilo {
namespace {

// The message types HandleWindowMessage queues for DispatchDeferredMessage. Paint and
// WindowPosChanged are handled before this check, and any other type stops there. Mouse messages
// qualify through IsMouseMessage.
bool QueuedType(MessageType type) {
    switch (type) {
    case MessageType::Move:
    case MessageType::Size:
    case MessageType::Close:
    case MessageType::SysColorChange:
    case MessageType::DisplayChange:
    case MessageType::ActivateApp:
    case MessageType::KeyDown:
    case MessageType::KeyUp:
    case MessageType::Char:
    case MessageType::SysKeyDown:
    case MessageType::SysKeyUp:
    case MessageType::Timer:
    case MessageType::MouseWheel:
        return true;
    default:
        return IsMouseMessage(type);
    }
}

// Input the game acts on (a pointer move only moves the pointer).
bool IsPlayerInput(MessageType type) {
    return IsInputMessage(type) && type != MessageType::MouseMove;
}

// Both notices lead to the same repaint in dispatch, so one queued notice stands for any number of
// them.
bool IsDisplayNotice(MessageType type) {
    return type == MessageType::SysColorChange || type == MessageType::DisplayChange;
}

} // namespace

// All pending platform events are collected first and then fed one by one to HandleWindowMessage.
// The loop stops once shutdown begins, so nothing is queued behind it.
void ZurerEzaBase::PumpPlatformMessages() {
    if (window_) {
        std::vector<WindowMessage> arrived;
        window_->PumpEvents(arrived);
        for (const WindowMessage& message : arrived) {
            if (shuttingDown_) break;
            HandleWindowMessage(message);
        }
        // The window's timer: one tick message per frame time.
        const uint32_t now = clock_.Ticks();
        // Unsigned subtraction holds across the tick counter's wrap: lastTimerTick_ 0xFFFFFFF0 and
        // now 0x10 give 0x20, that is 32 ms. At most one tick is made per pump and lastTimerTick_
        // jumps to now, so missed periods are not caught up.
        if (now - lastTimerTick_ >= uint32_t(frameTimeMs)) {
            lastTimerTick_ = now;
            HandleWindowMessage({MessageType::Timer, 0, 0});
        }
    }
    // The signal flag is cleared before the Close is handled, so one raised signal yields one
    // Close.
    if (closeSignals_ && CloseSignals::Raised()) {
        CloseSignals::Clear();
        HandleWindowMessage({MessageType::Close, 0, 0});
    }
    if (instanceLock_ && instanceLock_->TakeNotify()) OnNotifyMessage(0, 0);
}

// Runs at once for each arriving message. It filters the message, tracks modifier keys and queues
// it; the game reacts later, when DispatchDeferredMessage takes it off the queue. Every path
// returns 0.
int64_t ZurerEzaBase::HandleWindowMessage(const WindowMessage& message) {
    const MessageType type = message.type;
    // The player's input belongs to an open drawn box, as it does to a system box.
    if (drawnBox_ && IsInputMessage(type)) {
        drawnBox_->Take(message);
        return 0;
    }
    if (screenSaverMode) {
        // Being the screensaver, input ends the run instead of reaching the game.
        const ScreenSaverFilter::Verdict verdict = screenSaverFilter_.Filter(message);
        if (verdict == ScreenSaverFilter::Verdict::Swallow) return 0;
        // A Close verdict for any other message re-enters with a Close. The filter also says Close
        // for that Close, but the type check lets it continue to the queue and OnCloseRequest, so
        // this recurses only once.
        if (verdict == ScreenSaverFilter::Verdict::Close && type != MessageType::Close) {
            return HandleWindowMessage({MessageType::Close, 0, 0});
        }
    }
    if (type == MessageType::Paint) {
        // A paint that arrives before initialization, while not running or while hidden presents
        // nothing.
        if (initialized_ && running_ && !hidden_.load()) Present();
        return 0;
    }
    if (type == MessageType::WindowPosChanged) {
        FollowWindowLayout();
        return 0;
    }
    // Types outside QueuedType stop here, before any modifier tracking or queueing.
    if (!QueuedType(type)) return 0;
    // A marker is no input of the run: its key reaches neither the game nor the recording.
    if (recordingDemo && message.wParam == uint64_t(kDemoMarkerKey) &&
        (type == MessageType::KeyDown || type == MessageType::KeyUp)) {
        // The marker key's KeyUp is swallowed too, so the game never sees a release without its
        // press.
        if (type == MessageType::KeyDown) AddDemoMarker();
        return 0;
    }

    // Modifiers are tracked on arrival rather than at dispatch, so DevKeyDownExtended sees Ctrl
    // and Alt at once. A key it handles is never queued.
    if (type == MessageType::KeyDown || type == MessageType::SysKeyDown) {
        if (message.wParam == uint64_t(kVkControl)) ctrlDown_ = true;
        if (message.wParam == uint64_t(kVkMenu)) altDown_ = true;
        if (message.wParam == uint64_t(kVkShift)) shiftDown_ = true;
        if (DevKeyDownExtended(int(message.wParam), ctrlDown_, altDown_)) return 0;
    } else if (type == MessageType::KeyUp || type == MessageType::SysKeyUp) {
        if (message.wParam == uint64_t(kVkControl)) ctrlDown_ = false;
        if (message.wParam == uint64_t(kVkMenu)) altDown_ = false;
        if (message.wParam == uint64_t(kVkShift)) shiftDown_ = false;
    }
    // During a replay, active_ keeps its value. The focus change itself happens at dispatch, in
    // OnActivationDispatched.
    if (type == MessageType::ActivateApp && !ReplayingInput()) active_ = message.wParam != 0;
    // While a dialog is open, a Char skips playback and is queued for the dialog.
    if (playingDemo && type == MessageType::Char && !DemoDialogOpen()) {
        DemoPlaybackKey(char(message.wParam));
        // The key that opened a dialog is not typed into it.
        if (DemoDialogOpen()) return 0;
    }
    // devKeyFromPlayer_ is true only for the duration of this call. The KeyDown is still queued
    // below.
    if (playingDemo && type == MessageType::KeyDown) {
        devKeyFromPlayer_ = true;
        DevKeyDown(int(message.wParam));
        devKeyFromPlayer_ = false;
    }

    // Collapsing: nothing goes behind a close; timer ticks and display notices do not
    // pile up while the loop is busy.
    const bool closeQueued =
        std::any_of(messageQueue_.begin(), messageQueue_.end(),
                    [](const WindowMessage& m) { return m.type == MessageType::Close; });
    // Anything arriving behind a queued Close is dropped: with the queue [Timer, Close], a new
    // KeyDown is not added.
    bool drop = closeQueued;
    // Only a Timer directly behind another Timer is dropped: [Timer] plus a Timer stays [Timer],
    // while [Timer, KeyDown] plus a Timer grows.
    if (type == MessageType::Timer && !messageQueue_.empty() &&
        messageQueue_.back().type == MessageType::Timer) {
        drop = true;
    }
    if (IsDisplayNotice(type) &&
        std::any_of(messageQueue_.begin(), messageQueue_.end(),
                    [](const WindowMessage& m) { return IsDisplayNotice(m.type); })) {
        drop = true;
    }
    if (!drop) messageQueue_.push_back(message);

    // The Close for Alt+F4 is queued behind the key, and only when the key itself was queued.
    // After an earlier Close, a further Alt+F4 adds nothing.
    if (type == MessageType::SysKeyDown) {
        // Alt+F4 closes the window, as the system would do by itself.
        if (message.wParam == uint64_t(kVkF4) && !drop) {
            messageQueue_.push_back({MessageType::Close, 0, 0});
            OnCloseRequest();
        }
        return 0;
    }
    // OnCloseRequest runs for every arriving Close, even one dropped as a duplicate.
    if (type == MessageType::Close) {
        OnCloseRequest();
        return 0;
    }
    return 0;
}

// Takes one message from the front per call and returns whether more remain, so the caller loops
// until false. Each message is handed to RecordDispatchedMessage before any filtering.
bool ZurerEzaBase::DispatchDeferredMessage() {
    if (messageQueue_.empty()) return false;
    const WindowMessage message = messageQueue_.front();
    messageQueue_.pop_front();
    RecordDispatchedMessage(message);
    // A playback's input comes from the demo; only closing the window still counts, and
    // the pointer and keys of the player while a playback dialog is open.
    const bool forDialog =
        DemoDialogOpen() &&
        (IsMouseMessage(message.type) || message.type == MessageType::KeyDown ||
         message.type == MessageType::KeyUp || message.type == MessageType::Char);
    // While replaying, the message is consumed without effect, except that a Close still ends the
    // run.
    if (ReplayingInput() && !forDialog) {
        if (message.type == MessageType::Close) {
            userClosedWindow_ = true;
            Shutdown();
        }
        return !messageQueue_.empty();
    }
    WidgetManager& widgets = *widgetManager_;
    const uint64_t key = message.wParam;
    // This is set before the hidden check below, so it holds even for a message that check then
    // discards.
    if (IsPlayerInput(message.type)) inputAwaitingUpdate_ = true;

    // Hidden for a crash report: what the pointer and the clock do is nobody's business.
    if (hidden_.load() && (IsMouseMessage(message.type) || message.type == MessageType::Timer ||
                           message.type == MessageType::ActivateApp))
        return !messageQueue_.empty();
    // Each mouse message first moves the widgets' pointer, so a press or release lands where it
    // happened. The first one while mouseInside_ is false records MouseEnter.
    if (IsMouseMessage(message.type)) {
        const int px = PointX(message.lParam);
        const int py = PointY(message.lParam);
        widgets.MouseMoved(px, py);
        if (!mouseInside_) {
            mouseInside_ = true;
            RecordDemoEvent(DemoCommandId::MouseEnter);
            ApplyCursor();
        }
        // Press codes: left is positive and right negative, a double click has magnitude 2, and
        // middle is 3. Capturing on a press keeps the release arriving if it happens outside the
        // window.
        auto press = [&](int code) {
            if (window_) window_->CaptureMouse(true);
            widgets.MousePressed(px, py, code);
        };
        auto release = [&](int code, int bit) {
            // Capture ends only when PhysicalButtons, less this button's bit, is zero. If left is
            // still held when right is released, the capture is kept.
            if (window_ && (widgets.PhysicalButtons() & ~bit) == 0) window_->CaptureMouse(false);
            widgets.MouseReleased(px, py, code);
        };
        switch (message.type) {
        case MessageType::LeftButtonDown:
            press(1);
            break;
        case MessageType::LeftButtonDoubleClick:
            press(2);
            break;
        case MessageType::RightButtonDown:
            press(-1);
            break;
        case MessageType::RightButtonDoubleClick:
            press(-2);
            break;
        case MessageType::MiddleButtonDown:
            press(3);
            break;
        case MessageType::LeftButtonUp:
            release(1, kLeftButtonBit);
            break;
        case MessageType::RightButtonUp:
            release(-1, kRightButtonBit);
            break;
        case MessageType::MiddleButtonUp:
            release(3, kMiddleButtonBit);
            break;
        default:
            break;
        }
        return !messageQueue_.empty();
    }

    switch (message.type) {
    case MessageType::MouseWheel:
        // Integer division: a turn smaller than kWheelStep gives 0 steps.
        widgets.WheelTurned(WheelDelta(key) / kWheelStep);
        break;
    case MessageType::KeyDown:
    case MessageType::SysKeyDown:
        // Alt+Enter never reaches the widgets. When forced full screen or a failed full screen
        // forbids the switch, the key is only consumed. After a switch, the widget key states and
        // modifier flags are reset.
        if (message.type == MessageType::SysKeyDown && key == uint64_t(kVkReturn)) {
            // Alt+Enter switches between window and full screen.
            if (!forcedFullscreen && !fullscreenFailed) {
                ChangeDisplayMode(!isWindowed);
                widgets.ClearKeyStates();
                ctrlDown_ = false;
                altDown_ = false;
                shiftDown_ = false;
            }
            break;
        }
        // The Ctrl and Alt state here comes from the widgets' key states. The D press still goes
        // on to the next line.
        if (key == 'D' && widgets.IsKeyDown(kVkControl) && widgets.IsKeyDown(kVkMenu)) {
            PlayMenuCommandSound();
            debugKeys_ = !debugKeys_;
        }
        // With debugKeys_ on, a key that DevKeyDown handles does not reach the widgets.
        if (!(debugKeys_ && DevKeyDown(int(key)))) widgets.KeyPressed(int(key));
        break;
    case MessageType::KeyUp:
    case MessageType::SysKeyUp:
        widgets.KeyReleased(int(key));
        break;
    case MessageType::Char:
        widgets.CharTyped(char(key));
        break;
    case MessageType::Move:
        // Only a windowed, non-minimized position is kept, so preferredX and preferredY hold the
        // last normal place.
        if (isWindowed && window_ && !window_->IsMinimized()) {
            window_->GetPosition(preferredX, preferredY);
        }
        break;
    case MessageType::Size:
        if (!shuttingDown_) {
            // A maximize calls ChangeDisplayMode(false), the same call Alt+Enter makes from a
            // window.
            SetMinimized(key == uint64_t(SizeKind::Minimized));
            if (key == uint64_t(SizeKind::Maximized)) ChangeDisplayMode(false);
        }
        break;
    case MessageType::SysColorChange:
    case MessageType::DisplayChange:
        widgets.SystemColoursChangedTree();
        widgets.InvalidateAll();
        break;
    case MessageType::ActivateApp:
        OnActivationDispatched();
        break;
    case MessageType::Timer:
        // The pointer is polled each tick against the presentation rectangle, so leaving the
        // picture is noticed without any mouse message.
        CheckUrlLaunch(false);
        if (running_ && window_ && display_) {
            int px = 0;
            int py = 0;
            const bool over = window_->PointerPosition(px, py) &&
                              display_->GetPresentationRect().Contains(px, py);
            if (over != mouseInside_) {
                RecordDemoEvent(over ? DemoCommandId::MouseEnter : DemoCommandId::MouseLeave);
                if (!over) widgets.PointerExited();
                mouseInside_ = over;
                ApplyCursor();
            }
        }
        break;
    case MessageType::Close:
        userClosedWindow_ = true;
        Shutdown();
        break;
    default:
        break;
    }
    return !messageQueue_.empty();
}

// Returns early during shutdown or when the state is unchanged, so Mute and EndSilence run once
// per transition.
void ZurerEzaBase::SetMinimized(bool minimized) {
    if (shuttingDown_ || minimized == minimized_) return;
    minimized_ = minimized;
    if (muteOnLostFocus) {
        if (minimized_) {
            Mute(true);
        } else {
            EndSilence(true);
        }
    }
    if (!minimized_) widgetManager_->InvalidateAll();
    RecomputeFocus();
}

// active_ was set when the message arrived; focus follows it only here, at dispatch. In full
// screen, gaining activation repaints everything.
void ZurerEzaBase::OnActivationDispatched() {
    if (shuttingDown_) return;
    RecomputeFocus();
    if (active_ && !isWindowed) widgetManager_->InvalidateAll();
    CheckUrlLaunch(!active_);
}

// Focus needs the app to be active and not minimized, and callbacks fire only on a change. Losing
// focus drops the mouse capture and any held buttons, so a release that happens elsewhere does not
// leave a button down.
void ZurerEzaBase::RecomputeFocus() {
    const bool focusNow = active_ && !minimized_;
    if (focusNow == hasFocus_) return;
    hasFocus_ = focusNow;
    if (hasFocus_) {
        if (muteOnLostFocus) EndSilence(true);
        widgetManager_->FocusGained();
        OnGotFocus();
    } else {
        if (muteOnLostFocus) Mute(true);
        widgetManager_->FocusLost();
        OnLostFocus();
        if (window_) window_->CaptureMouse(false);
        widgetManager_->ReleaseHeldButtons();
    }
}

void ZurerEzaBase::SetCursor(int number) {
    cursorNumber_ = number;
    ApplyCursor();
}

void ZurerEzaBase::EnableCustomCursors(bool on) {
    customCursors_ = on;
    ApplyCursor();
}

// Reruns whenever the cursor number, image, custom flag or inside state changes.
void ZurerEzaBase::ApplyCursor() {
    if (!window_) return;
    // The software cursor only stands in for the system one over the game's picture, and
    // only where the display may draw one.
    const bool drawingAllowed = display_ && display_->SoftwareCursorAllowed() && customCursors_;
    // Hidden, the pointer is the system's plain one wherever it is.
    const bool overGame = mouseInside_ && !hidden_.load();
    Image* drawnCursor = overGame && drawingAllowed ? cursorImage_ : nullptr;
    CursorShape shape = CursorShape::Arrow;
    if (drawnCursor) {
        shape = CursorShape::None;
    } else if (overGame && cursorNumber_ >= 0 && cursorNumber_ <= int(CursorShape::Custom)) {
        shape = CursorShape(cursorNumber_);
    }
    window_->SetCursor(shape);
    if (!display_) return;
    // The frame on screen shows the old cursor (or none) until the next present.
    if (display_->SetCursorImage(drawnCursor)) forceDraw_ = true;
    int x = 0;
    int y = 0;
    // A drawn cursor is moved to the pointer at once rather than waiting for the next mouse
    // message.
    if (drawnCursor && window_->PointerPosition(x, y)) display_->MoveCursorToWindowPoint(x, y);
}

void ZurerEzaBase::SetCursorImage(Image* image) {
    cursorImage_ = image;
    ApplyCursor();
}

} // namespace Quilo
