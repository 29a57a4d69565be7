// The main loop of ZurerEzaBase: the loop step state machine, the fixed-rate update
// clock, the drawing throttle, presenting, and the delete-later list.
#include "framework/app/ZurerEzaBase.h"

#include "audio/MusicInterface.h"
#include "framework/app/IdleCheck.h"
#include "framework/demo/DemoCommand.h"
#include "framework/devtools/FpsDisplay.h"
#include "framework/devtools/PerfTimer.h"
#include "graphics/DDInterface.h"
#include "platform/ThreadSleep.h"
#include "platform/Window.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <utility>

namespace Quilo {
namespace {

// Loop step states.
constexpr int kPumpMessages = 0;
constexpr int kUpdateDueCheck = 1;
constexpr int kUpdateDone = 2;
constexpr int kStepFinished = 3;

// At most this much game time is caught up after a stall.
constexpr double kMaxPendingMs = 200.0;
// Drawing at least this often even when nothing changed.
constexpr uint32_t kMaxDrawGapMs = 1000;
// While the loader runs the main thread sleeps at most this long per pass.
constexpr int kMaxLoaderYieldMs = 250;

// A time or count worked out in floating point, as an int within [low, high]: converting a
// value outside int's range is undefined (in practice INT_MIN, which stopped the loop dead).
int ClampedInt(double value, int low, int high) {
    if (std::isnan(value)) return low;
    return int(std::clamp(value, double(low), double(high)));
}

// Ticks compared across the 32-bit wrap.
constexpr bool TickBefore(uint32_t a, uint32_t b) {
    return int32_t(a - b) < 0;
}

// Keeps the nesting depth of LoopStep (for the delete-later list) right on every exit.
class DepthScope {
  public:
    explicit DepthScope(int& depth) : depth_(depth) { ++depth_; }
    ~DepthScope() { --depth_; }
    DepthScope(const DepthScope&) = delete;
    DepthScope& operator=(const DepthScope&) = delete;

  private:
    int& depth_;
};

} // namespace

void ZurerEzaBase::MainLoop() {
    while (!shuttingDown_) {
        leaveLoop_ = false;
        RunUntilUpdate();
    }
}

bool ZurerEzaBase::RunUntilUpdate() {
    bool updated = false;
    while (LoopStep(updated)) {
        if (updated) return true;
    }
    return false;
}

bool ZurerEzaBase::LoopStep(bool& updated) {
    updated = false;
    if (leaveLoop_) return false;
    if (loopState_ == kStepFinished) loopState_ = kPumpMessages;
    const DepthScope depth(stepDepth_);

    if (loopState_ == kPumpMessages) {
        // A pass that found no time to sleep (a fast-forward, a slow machine) still lets
        // the others run now and then.
        LetOthersRun();
        PumpPlatformMessages();
        if (playingDemo) ReplayDueDemoCommands();
        if (!DispatchDeferredMessage()) loopState_ = kUpdateDueCheck;
        return true;
    }
    if (singleStepMode == 2) {
        clock_.Sleep(uint32_t(frameTimeMs));
        loopState_ = kStepFinished;
        return true;
    }
    if (singleStepMode == 1) {
        singleStepMode = 2;
        TryUpdate();
        UpdateFraction(1.0f);
        DrawIfDirty();
        return true;
    }
    const int countBefore = updateCount;
    TimedStep(true);
    updated = updateCount != countBefore;
    return true;
}

void ZurerEzaBase::AccumulatePendingTime(uint32_t now) {
    // Never less than the slowest update takes, or that update would never come.
    const double limit = std::max(kMaxPendingMs, double(frameTimeMs) / kMinUpdateMultiplier);
    pendingMs_ = std::min(pendingMs_ + double(now - pendingSampleTick_), limit);
    pendingSampleTick_ = now;
}

void ZurerEzaBase::DropUpdateBacklog() {
    pendingMs_ = 0.0;
    pendingSampleTick_ = clock_.Ticks();
}

bool ZurerEzaBase::TimedStep(bool allowSleep) {
    // Any speed the application set is run within the loop's range (0 or less holds).
    const bool held = !(updateMultiplier > 0.0);
    const double speed =
        std::clamp(held ? 1.0 : updateMultiplier, kMinUpdateMultiplier, kMaxUpdateMultiplier);
    const double msPerUpdate = double(frameTimeMs) / speed;
    if (shutdownRequested_.exchange(false)) Shutdown();
    switch (FastForwardDemo()) {
    case FastForward::Off:
        break;
    case FastForward::Ran:
    case FastForward::HeldForCommands:
        // The next step pumps the window's messages (a quit request, the playback keys)
        // and replays the commands due.
        loopState_ = kStepFinished;
        return true;
    }
    // Every step that holds the updates still ends the step, so that the next one pumps
    // the window's messages: the key that ends the hold, a dialog's input and a quit
    // request all arrive that way.
    if (IdleStep(allowSleep)) {
        loopState_ = kStepFinished;
        return true;
    }
    const bool dialogHolds = DemoDialogOpen();
    if ((playingDemo && demo_.paused) || dialogHolds || held) {
        loopState_ = kStepFinished;
        // The playback's dialog still shows while the run holds, and the picture it
        // covered once it is gone.
        if (dialogHolds || forceDraw_) DrawIfDirty();
        RunDeleteLaterList();
        // Nothing will happen before a key arrives: leave the processor to others.
        if (allowSleep) clock_.Sleep(uint32_t(frameTimeMs));
        return true;
    }

    const uint32_t stepStart = clock_.Ticks();
    AccumulatePendingTime(stepStart);
    uint32_t slept = 0;
    bool drawOrSleep = loopState_ != kUpdateDueCheck && loopState_ != kUpdateDone;

    if (loopState_ == kUpdateDueCheck) {
        ++updatesSinceDraw_;
        // After this many updates in a row a draw is forced, so that a slow machine
        // shows slow motion instead of a frozen picture.
        const int backToBackLimit = ClampedInt(std::ceil(speed * 10.0), 1, INT32_MAX);
        if ((updatesSinceDraw_ > backToBackLimit && loadingHandled_) || msPerUpdate > pendingMs_ ||
            inputAwaitingPaint_) {
            drawOrSleep = true;
        } else {
            // An update held back (a playback waiting for its commands) ends the step so
            // that the next one pumps and replays.
            loopState_ = TryUpdate() ? kUpdateDone : kStepFinished;
            hasPendingUpdate_ = true;
        }
    } else if (loopState_ == kUpdateDone) {
        loopState_ = kStepFinished;
        pendingMs_ -= msPerUpdate;
        RunDeleteLaterList();
    }

    if (drawOrSleep) {
        loopState_ = kStepFinished;
        updatesSinceDraw_ = 0;
        if (hasPendingUpdate_) {
            DrawIfDirty();
        } else {
            const int wait =
                PresentHeldFrame(ClampedInt(msPerUpdate - pendingMs_, INT32_MIN, INT32_MAX));
            if (wait >= 1) {
                if (!allowSleep) return false;
                ++sleepCount;
                clock_.Sleep(uint32_t(wait));
                slept = uint32_t(wait);
            }
        }
    }

    // While the loader runs, leave it twice the time this pass took.
    if (loadingStarted_ && !loadingHandled_) {
        const int worked = int(clock_.Ticks() - stepStart) - int(slept);
        const int yieldMs = std::min(2 * worked - int(slept), kMaxLoaderYieldMs);
        if (yieldMs >= 0) {
            if (!allowSleep) return false;
            clock_.Sleep(uint32_t(yieldMs));
        }
    }
    RunDeleteLaterList();
    return true;
}

void ZurerEzaBase::FollowScreenSaverPermission() {
    // Only a game in a window that has loaded lets the system screensaver start (and then
    // holds its updates while it is due, IdleStep); one covering the screen keeps it off.
    if (window_) window_->AllowScreenSaver(loadingHandled_ && !window_->IsFullscreen());
}

bool ZurerEzaBase::IdleStep(bool allowSleep) {
    // Only a windowed game that has loaded steps aside for the system screensaver; a
    // playback or recording keeps its own time.
    if (!idleCheck_ || !window_ || window_->IsFullscreen() || screenSaverMode || !loadingHandled_ ||
        playingDemo || recordingDemo) {
        return false;
    }
    if (idleCheck_->Run(clock_.Ticks()) && !idleCheck_->IsIdle()) {
        widgetManager_->InvalidateAll();
        DropUpdateBacklog();
    }
    if (!idleCheck_->IsIdle()) return false;
    if (allowSleep) clock_.Sleep(uint32_t(frameTimeMs));
    DropUpdateBacklog();
    return true;
}

bool ZurerEzaBase::TryUpdate() {
    // A playback takes loading as finished where the recording did, and then waits for
    // the real loader if it is slower this time.
    if (!loadingHandled_ && demo_.loadingFinished && !loadingFinished_.load()) return false;
    const bool demoSaysLoaded = !ReplayingInput() || demo_.loadingFinished;
    if (loadingFinished_.load() && !loadingHandled_ && demoSaysLoaded) {
        loadingHandled_ = true;
        OnLoadingFinished();
        FollowScreenSaverPermission();
        RecordDemoEvent(DemoCommandId::LoadingFinished);
    }
    if (DemoCommandDue()) return false;
    if (playingDemo) {
        HandOverWhereTheRecordingRunsOut();
        if (shuttingDown_) return false;
    }
    UpdateOnce();
    return true;
}

void ZurerEzaBase::UpdateOnce() {
    const PerfTimer::Scope timing(perfTimer_.get(), PerfTimer::Phase::Update);
    ++updateCount;
    if (!minimized_ && widgetManager_->UpdateTick()) ++dirtyUpdateCount;
    if (std::exchange(inputAwaitingUpdate_, false)) inputAwaitingPaint_ = true;
    // The game advances play while it paints; a demo run paints after every update so
    // that a recording and its playback advance alike however their draws are timed.
    if ((recordingDemo || playingDemo) && !minimized_) {
        drawing_ = true;
        paintedSinceDraw_ = widgetManager_->PaintScreen() || paintedSinceDraw_;
        drawing_ = false;
    }
    if (musicInterface_) musicInterface_->Update();
    DropUnusedSharedImages();
    WriteDemoSoFar();
    OnUpdateDone();
}

bool ZurerEzaBase::DrawIfDirty() {
    if (displayLost_) {
        Present();
        hasPendingUpdate_ = false;
        // Nothing can be painted for now: the updates must not wait for it.
        inputAwaitingPaint_ = false;
        return false;
    }
    const uint32_t drawStart = clock_.Ticks();
    if (fpsDisplay_) {
        fpsDisplay_->CountFrame(drawStart, fpsMode, widgetManager_->LastPointerX(),
                                widgetManager_->LastPointerY());
        fpsDisplay_->SetDemoTimeLeft(playingDemo ? DemoTimeLeftText() : "");
    }
    drawing_ = true;
    bool drew = false;
    {
        const PerfTimer::Scope timing(perfTimer_.get(), PerfTimer::Phase::Draw);
        // A demo run paints the game once per update (UpdateOnce); here only what stands
        // in front of a modal widget, so that the game's picture never advances twice.
        const bool demoRun = recordingDemo || playingDemo;
        drew = widgetManager_->PaintScreen(demoRun) || std::exchange(paintedSinceDraw_, false);
        inputAwaitingPaint_ = false;
    }
    drawing_ = false;
    uint32_t now = clock_.Ticks();
    const bool skip = (!drew && now - lastDrawTick_ < kMaxDrawGapMs && !forceDraw_) ||
                      TickBefore(now, nextDrawAllowedTick_);
    if (skip) {
        hasPendingUpdate_ = false;
        lastDrawSkipped_ = true;
        return false;
    }
    ++drawCount;
    lastDrawSkipped_ = false;
    drawTimeMs += int(now - drawStart);

    if (fpsDisplay_ && widgetManager_->GetScreenImage())
        fpsDisplay_->DrawOnto(*widgetManager_->GetScreenImage(), width, height);
    if (playingDemo) DrawPlaybackNote();

    if (waitForVSync && softVSync && isWindowed && window_) now = WaitForRefresh(now);
    lastDrawTick_ = now;
    {
        const PerfTimer::Scope timing(perfTimer_.get(), PerfTimer::Phase::Present);
        Present();
    }
    const uint32_t presented = clock_.Ticks();
    AccumulatePendingTime(presented);
    presentTimeMs = int(presented - now);

    if (loadingStarted_ && !loadingFinished_.load()) {
        // Leave the loader most of the processor: draw at most every 50 ms or so.
        const uint32_t gap = std::max<uint32_t>(presented - drawStart, 15) + 35;
        nextDrawAllowedTick_ += gap;
        if (TickBefore(nextDrawAllowedTick_, presented)) nextDrawAllowedTick_ = presented;
    } else {
        nextDrawAllowedTick_ = presented;
    }
    hasPendingUpdate_ = false;
    forceDraw_ = false;
    return true;
}

uint32_t ZurerEzaBase::WaitForRefresh(uint32_t now) {
    const uint32_t period = uint32_t(display_->GetMillisecondsPerFrame());
    const uint32_t sinceLastDraw = now - lastDrawTick_;
    if (sinceLastDraw >= period) return now;
    clock_.Sleep(period - sinceLastDraw);
    return clock_.Ticks();
}

void ZurerEzaBase::Present() {
    if (drawing_ || shuttingDown_ || !display_) return;
    const uint32_t start = clock_.Ticks();
    // Never faster than the display refreshes; a held frame goes out from the loop's wait.
    if (!displayLost_ && !presentPacer_.MayPresent(start, display_->GetRefreshRate())) return;
    ++presentCount;
    if (display_->Redraw(nullptr)) {
        displayLost_ = false;
        presentPacer_.Presented(start);
        return;
    }
    if (display_->IsAccelerated()) {
        // The 3-D device failed: software drawing takes over at once.
        std::fprintf(stderr, "3-D drawing failed (%s); drawing in software\n",
                     display_->GetLastError().c_str());
        Note3DDrawingFailure(display_->GetLastError());
        SetHardwareAcceleration(false, true);
        return;
    }
    displayLost_ = true;
    // Retry only while someone can see the result, and not too often.
    const uint32_t now = clock_.Ticks();
    const bool mayRetry = active_ || (isWindowed && now - lastPresentRetryTick_ > 1000);
    if (!mayRetry || minimized_) return;
    lastPresentRetryTick_ = now;
    widgetManager_->SetScreenImage(nullptr);
    const int result = SetupDisplay();
    if (result == int(DisplayResult::InvalidColorDepth) && isWindowed) {
        // The desktop changed under the window. An inactive game goes full screen only
        // once the player comes back to it, not over what they are doing now.
        if (!LeaveShallowDesktopWindow(active_)) Shutdown();
        return;
    }
    if (result == 0) {
        ReinitialiseImages();
        widgetManager_->SetScreenImage(&display_->GetScreenImage());
        widgetManager_->InvalidateAll();
        DropUpdateBacklog();
    }
}

int ZurerEzaBase::PresentHeldFrame(int wait) {
    if (!display_ || !presentPacer_.IsPending()) return wait;
    const int rate = display_->GetRefreshRate();
    if (presentPacer_.MillisecondsUntilDue(clock_.Ticks(), rate) == 0) Present();
    if (!presentPacer_.IsPending()) return wait;
    return std::min(wait, int(presentPacer_.MillisecondsUntilDue(clock_.Ticks(), rate)));
}

void ZurerEzaBase::FollowWindowLayout() {
    if (!display_ || !display_->IsInitialised()) return;
    display_->FollowWindow();
    FollowPresentationRect();
}

void ZurerEzaBase::FollowPresentationRect() {
    // Pointer positions map from the picture's place in the window onto the game.
    // A playback's positions are already on the game's scale.
    const Rect gameArea{0, 0, width, height};
    const bool demoPointer = ReplayingInput() && !DemoDialogOpen();
    // The software cursor follows the same pointer.
    pointerFromDemo_.store(demoPointer);
    widgetManager_->SetPointerMapping(demoPointer ? gameArea : display_->GetPresentationRect(),
                                      gameArea);
}

void ZurerEzaBase::DeleteWidgetLater(Widget* widget) {
    deleteLater_.push_back({stepDepth_, widget});
}

void ZurerEzaBase::RunDeleteLaterList() {
    // A widget queued from inside a nested step lives until control is back there.
    std::vector<std::pair<int, Widget*>> keep;
    std::vector<Widget*> due;
    for (const auto& [depth, widget] : deleteLater_) {
        if (depth >= stepDepth_) {
            due.push_back(widget);
        } else {
            keep.push_back({depth, widget});
        }
    }
    deleteLater_ = std::move(keep);
    for (Widget* widget : due)
        delete widget;
}

} // namespace Quilo
