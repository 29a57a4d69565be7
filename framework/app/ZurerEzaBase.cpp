// ZurerEzaBase: construction, start-up, the run, shut-down and destruction.
#include "framework/app/ZurerEzaBase.h"

#include "audio/BassMusicInterface.h"
#include "audio/DSoundManager.h"
#include "audio/MusicInterface.h"
#include "audio/SoundInstance.h"
#include "audio/SoundManager.h"
#include "files/PakInterface.h"
#include "framework/app/DataFolder.h"
#include "framework/app/IdleCheck.h"
#include "framework/app/ImageSet.h"
#include "framework/app/ScreenSaverLog.h"
#include "framework/app/UrlLaunch.h"
#include "framework/app/WindowDisplayAdapter.h"
#include "framework/crash/CrashReporter.h"
#include "framework/demo/DemoRecorder.h"
#include "framework/devtools/FpsDisplay.h"
#include "framework/devtools/PerfTimer.h"
#include "framework/devtools/Screenshot.h"
#include "framework/dialogs/Dialog.h"
#include "graphics/DDImage.h"
#include "graphics/DDInterface.h"
#include "platform/AppDataFolder.h"
#include "platform/CloseSignals.h"
#include "platform/CrashSignals.h"
#include "platform/Diagnostics.h"
#include "platform/FineTimer.h"
#include "platform/ProductVersion.h"
#include "platform/RegularFile.h"
#include "platform/ResourceLimits.h"
#include "platform/SingleInstance.h"
#include "platform/TabletPc.h"
#include "platform/Window.h"
#include "platform/WorkingFolder.h"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <unistd.h>

namespace Quilo {

ZurerEzaBase* gApp = nullptr;

ZurerEzaBase::ZurerEzaBase(Clock& clock)
    : clock_(clock), widgetManager_(std::make_unique<WidgetManager>(this)),
      musicInterface_(std::make_unique<MusicInterface>()) {
    assert(!gApp && "one application object per process");
    gApp = this;
    mainThread_ = std::this_thread::get_id();
    mainThreadId_ = CurrentThreadId();
    constructionTick_ = clock_.Ticks();
    // What the program file says of itself, where it says anything (Windows).
    productVersion = OwnProductVersion();
    tabletPc = SystemIsTabletPc();
    lastDrawTick_ = constructionTick_;
    nextDrawAllowedTick_ = constructionTick_;
    pendingSampleTick_ = constructionTick_;
    strings_ = {
        {"DIALOG_BUTTON_OK", "OK"},
        {"DIALOG_BUTTON_CANCEL", "CANCEL"},
        {"UPDATE_CHECK_TITLE", "Update Check"},
        {"UPDATE_CHECK_BODY", "Checking if there are any updates available for this product ..."},
        {"UP_TO_DATE_TITLE", "Up to Date"},
        {"UP_TO_DATE_BODY", "There are no updates available for this product at this time."},
        {"NEW_VERSION_TITLE", "New Version"},
        {"NEW_VERSION_BODY", "There is an update available for this product.  Would you like "
                             "to visit the web site to download it?"},
    };
}

ZurerEzaBase::~ZurerEzaBase() {
    Shutdown();
    ConfirmAccelerationAtExit();
    SaveDemo();
    StopCursorThread();
    JoinLoadingThread();
    for (auto& [id, dialog] : dialogs_)
        widgetManager_->RemoveChild(dialog.get());
    dialogs_.clear();
    const int depth = stepDepth_;
    stepDepth_ = 0;
    RunDeleteLaterList();
    stepDepth_ = depth;
    gApp = nullptr;
    widgetManager_.reset();
    sharedImages_.clear();
    musicInterface_.reset();
    soundManager_.reset();
    if (imageSet_) SetImageRegistry(nullptr);
    display_.reset();
    imageSet_.reset();
    displayWindow_.reset();
    window_.reset();
}

bool ZurerEzaBase::Init() {
    if (shuttingDown_) return false;
    // A second start would find its own lock taken and end the program as a second copy.
    if (initStarted_) {
        std::fprintf(stderr, "%s: Init was called a second time; an application starts once\n",
                     title.c_str());
        return false;
    }
    initStarted_ = true;
    mainThread_ = std::this_thread::get_id();
    mainThreadId_ = CurrentThreadId();
    BeforeInit();
    // Nothing is written before the command line proved good and this copy is the one
    // that runs: help, a bad option, a refused demo or a handover leave every file as it
    // was. So the per-user folder is only named here and made further down.
    appDataFolder_ = AppDataFolderPath(fullCompanyName, productName);
    // A crash during start-up reports there when the folder is already there.
    SetCrashReportFolder(appDataFolder_);
    demoFileName = InAppDataFolder(demoPrefix + ".dmo");
    if (!commandLineParsed_) ReadCommandLine();
    if (screenSaverMode) singleInstance = false;
    if (std::string problem; !EnsureOpenFileLimit(kOpenFilesNeeded, problem)) {
        ShowError(problem);
        ExitImmediately(1);
    }
    instanceLock_ = std::make_unique<SingleInstance>(productName + "Mutex");
    if (!instanceLock_->IsFirst()) OnAlreadyRunning();
    EnterWorkingFolder();
    MountResources();
    loadTick_ = clock_.Ticks();
    loadTime_ = int64_t(std::time(nullptr));
    if (playingDemo) {
        if (const std::string error = LoadDemo(); !error.empty()) {
            playingDemo = false;
            ShowError(error);
            ExitImmediately(kExitBadDemoFile);
        }
        // A playback always runs in a window.
        isWindowed = true;
    }
    if (!appDataFolder_.empty()) appDataFolder_ = AppDataFolder(fullCompanyName, productName);
    SetCrashReportFolder(appDataFolder_);
    if (recordingDemo) {
        // Refused now rather than after a whole run that could not be kept, and before the
        // settings mark a run as in progress.
        if (const std::string error = StartDemoRecording(); !error.empty()) {
            recordingDemo = false;
            ShowError("Cannot record the demo into " + demoFileName + ": " + error);
            ExitImmediately(kExitDemoNotSaved);
        }
    }
    LoadSettings();
    std::srand(clock_.Ticks());
    closeSignals_ = std::make_unique<CloseSignals>();

    BeforeWidgetSetup();
    widgetManager_->SetPointerMapping({0, 0, width, height}, {0, 0, width, height});

    std::string error;
    const WindowArea desktop = Window::DesktopWorkArea(error);
    if (desktop.width <= 0) {
        std::fprintf(stderr, "%s: %s\n", title.c_str(), error.c_str());
        ExitImmediately(1);
    }
    // A game area that does not fit on the desktop can only be shown full screen, whichever
    // mode the settings or the game asked for.
    if (!playingDemo && (width >= desktop.width || height >= desktop.height)) {
        isWindowed = false;
        forcedFullscreen = true;
    }
    CreateMainWindow();
    ReplayDisplayInit();

    if (!soundManager_) soundManager_ = CreateSoundManager();
    SetEffectsLevel(sfxVolume);
    musicInterface_ = CreateMusicPlayer();
    SetMusicLevel(musicVolume);
    if (screenSaverMode) SetCursor(int(CursorShape::None));
    OnInitFinished();
    // The run is marked as in progress (LoadSettings) on disk only once it has started:
    // a start that failed leaves the settings as they were.
    if (!screenSaverMode) FlushSettings();
    initialized_ = true;
    return true;
}

void ZurerEzaBase::EnterWorkingFolder() {
    if (changeDirTarget.empty()) {
        if (dataFolders.empty()) return;
        if (const std::string error = EnterDataFolder(dataFolders); !error.empty()) {
            ShowError(error);
            ExitImmediately(1);
        }
        return;
    }
    if (VetoChangeDirectory(changeDirTarget)) return;
    if (!ChangeWorkingFolder(changeDirTarget)) {
        ShowError("Cannot change to the folder " + changeDirTarget + ": " + std::strerror(errno));
        ExitImmediately(1);
    }
    // An application that knows where its data may be also knows what it looks like: a
    // folder without it ends the start as a missing install does.
    if (dataFolders.empty()) return;
    if (const std::string missing = MissingGameData("."); !missing.empty()) {
        ShowError("The folder " + changeDirTarget + " does not hold the game data: " + missing);
        ExitImmediately(1);
    }
}

void ZurerEzaBase::MountResources() {
    if (pak_) return;
    pak_ = std::make_unique<PakInterface>();
    const char* const kArchive = "main.pak";
    // Without the archive every file is read loose; only a damaged one is worth a word.
    if (std::FILE* probe = OpenRegularFile(kArchive)) {
        std::fclose(probe);
        if (!pak_->MountArchive(kArchive)) ShowError("The archive main.pak is damaged.");
    }
}

void ZurerEzaBase::OnAlreadyRunning() {
    if (!singleInstance) return;
    // Whoever started this copy sees why no second window opened.
    if (instanceLock_->NotifyFirst()) {
        std::printf("%s is already running: its window was brought to the front.\n", title.c_str());
    } else {
        std::printf("%s is already running, but it could not be asked to come to the front.\n",
                    title.c_str());
    }
    ExitImmediately(0);
}

void ZurerEzaBase::OnNotifyMessage(uint64_t wParam, int64_t) {
    if (wParam != 0 || !window_) return;
    if (window_->IsMinimized()) window_->Restore();
    window_->Raise();
}

void ZurerEzaBase::CreateMainWindow() {
    if (!window_) {
        std::string error;
        const WindowArea work = Window::DesktopWorkArea(error);
        WindowPlacement placement;
        placement.fullscreen = !isWindowed && !playingDemo;
        if (work.width <= 0 || work.height <= 0) {
            // The desktop could not be measured: let the system place the window.
            placement.x = WindowPlacement::kCentred;
            placement.y = WindowPlacement::kCentred;
        } else if (preferredX == -1 && preferredY == -1) {
            // Centred across, a little above the middle (golden section) down.
            placement.x = work.x + (work.width - width) / 2;
            placement.y = work.y + int(std::lround(0.382 * (work.height - height)));
        } else {
            placement.x = std::max(preferredX, work.x + 4);
            placement.y = std::max(preferredY, work.y + 4);
            placement.x = std::min(placement.x, work.x + work.width - 4 - width - 1);
            placement.y = std::min(placement.y, work.y + work.height - 4 - height - 1);
        }
        window_ = Window::Create(title, width, height, placement, error);
        if (!window_) {
            std::fprintf(stderr, "%s: %s\n", title.c_str(), error.c_str());
            ExitImmediately(1);
        }
        window_->SetSystemAnswers([this](int ch) { return SwallowSysChar(ch); },
                                  [this] { return CanRestore(); });
        window_->SetEndingNowHandler([this] { SaveBeforeTheEnd(); });
        displayWindow_ = std::make_unique<WindowDisplayAdapter>(*window_);
    }
    if (!display_) {
        display_ = std::make_unique<DDInterface>(width, height);
        display_->AllowSoftwareCursor(!tabletPc);
        imageSet_ = std::make_unique<ImageSet>(*display_);
        SetImageRegistry(imageSet_.get());
        ChooseAccelerationAtStart();
    }
    if (!idleCheck_) {
        idleCheck_ = std::make_unique<IdleCheck>(
            [this](IdleInfo& info) { return window_ && window_->QueryIdle(info); });
        // As the screensaver, a move counts from where the pointer was at the start.
        if (int x = 0, y = 0; screenSaverMode && window_->PointerPosition(x, y))
            screenSaverFilter_.SetStartPosition(x, y);
    }
    widgetManager_->SetScreenImage(nullptr);
    int result = SetupDisplay();
    const bool modeRefused =
        result == int(DisplayResult::ExclusiveFail) || result == int(DisplayResult::DispChangeFail);
    if (modeRefused && !isWindowed) {
        // Full screen was refused: a window (even one larger than the desktop when full
        // screen was forced) beats ending the game.
        std::fprintf(stderr, "Full screen refused (%s); continuing in a window\n",
                     display_->GetLastError().c_str());
        fullscreenFailed = true;
        isWindowed = true;
        result = SetupDisplay();
    }
    if (result == int(DisplayResult::InvalidColorDepth) && isWindowed) {
        if (!LeaveShallowDesktopWindow(true)) ExitImmediately(1);
        return;
    }
    if (result != 0 && display_->IsAccelerationEnabled()) {
        // Software drawing is what is left (and it ends the game if it fails too).
        std::fprintf(stderr, "3-D drawing refused (%s); drawing in software\n",
                     display_->GetLastError().c_str());
        SetHardwareAcceleration(false, true);
        return;
    }
    if (result != 0) {
        ShowError(GetString("FAILED_INIT_DIRECTDRAW", "Failed to initialize DirectDraw: ") +
                  DisplayResultName(result) + " " + display_->GetLastError());
        ExitImmediately(1);
    }
    mouseInside_ = false;
    const bool wasActive = active_;
    if (minimized_) {
        minimized_ = false;
        if (muteOnLostFocus) EndSilence(true);
    }
    if (wasActive != active_ || hasFocus_ != (active_ && !minimized_)) RecomputeFocus();
    ApplyCursor();
    widgetManager_->SetScreenImage(&display_->GetScreenImage());
    widgetManager_->InvalidateAll();
    lastTimerTick_ = clock_.Ticks();
}

void ZurerEzaBase::ShapeWindowForAspect() {
    int outputWidth = 0;
    int outputHeight = 0;
    window_->GetOutputSize(outputWidth, outputHeight);
    const int wanted = display_->WindowedAspectWidth();
    // Only a window as the picture made it: one the player sized keeps its size.
    if (outputWidth == wanted || outputWidth != width || outputHeight != height) return;
    int x = 0;
    int y = 0;
    window_->GetPosition(x, y);
    x += (outputWidth - wanted) / 2;
    std::string error;
    const WindowArea work = Window::DesktopWorkArea(error);
    if (work.width > 0) {
        x = std::max(x, work.x);
        y = std::max(y, work.y);
    }
    window_->SetOutputSize(wanted, height);
    window_->SetPosition(x, y);
    display_->FollowWindow();
}

bool ZurerEzaBase::LeaveShallowDesktopWindow(bool switchNow) {
    // Only full screen can draw on this desktop; where that was refused too, the player
    // has to change the desktop.
    if (fullscreenFailed) {
        ShowError(
            GetString("PLEASE_SET_COLOR_DEPTH", "Please set your desktop color depth to 16 bit."));
        return false;
    }
    forcedFullscreen = true;
    if (switchNow) ChangeDisplayMode(false);
    return true;
}

int ZurerEzaBase::SetupDisplay() {
    BeforeDisplayInit();
    DropAllNativeCopies();
    display_->SetWindowedAspect(windowAspectWidth, windowAspectHeight);
    const int result = int(display_->InitDisplay(*displayWindow_, isWindowed || playingDemo));
    if (DemoRecorder* recorder = Recorder()) {
        recorder->DisplayInit(updateCount, isWindowed, display_->GetRefreshRate());
    }
    if (result != 0) return result;
    // The new display shows nothing yet: its first frame goes out at once.
    presentPacer_.Forget();
    if (display_->IsWindowed()) ShapeWindowForAspect();
    FollowPresentationRect();
    AfterDisplayInit();
    return 0;
}

void ZurerEzaBase::ChangeDisplayMode(bool windowed, bool hardware3D, bool force) {
    if (forcedFullscreen) windowed = false;
    if (windowed == isWindowed && !force) {
        // Only the drawing route changes: switched at once, on the same window.
        if (window_) SetHardwareAcceleration(hardware3D, true);
        return;
    }
    SetHardwareAcceleration(hardware3D, false);
    isWindowed = windowed;
    if (!window_) return;
    CreateMainWindow();
    window_->Show();
    window_->Raise();
    FollowScreenSaverPermission();
    DropUpdateBacklog();
}

void ZurerEzaBase::ChangeDisplayMode(bool windowed) {
    ChangeDisplayMode(windowed, Is3DAccelerated(), false);
}

void ZurerEzaBase::ChangeDisplayMode() {
    ChangeDisplayMode(isWindowed, Is3DAccelerated(), true);
}

bool ZurerEzaBase::Is3DAccelerated() const {
    return display_ && display_->IsAccelerationEnabled();
}

void ZurerEzaBase::StartLoadingThread() {
    if (loadingStarted_) return;
    loadingStarted_ = true;
    loadingThread_ = std::thread([this] {
        const CrashStackForThread crashStack;
        LoadingWork();
        Diagnostic("Resource Loading Time: %d\n", int(clock_.Ticks() - constructionTick_));
        loadingFinished_.store(true);
    });
}

void ZurerEzaBase::JoinLoadingThread() {
    if (loadingThread_.joinable()) loadingThread_.join();
}

void ZurerEzaBase::RunCursorThread() {
    const CrashStackForThread crashStack;
    // A move made too soon after a frame waits for the next one; this says it still waits,
    // so that a picture that stops changing still shows where the cursor went.
    bool moveWaiting = false;
    while (!cursorThreadStop_.load()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // Later than this after a frame, a moved cursor is shown at once instead of with
        // the next frame. Read each turn: the window may move to a display with another
        // refresh rate.
        const int64_t showAtOnceAfterMs = display_->GetMillisecondsPerFrame() + 5;
        const int64_t sinceRedraw = display_->MillisecondsSinceRedraw();
        if (sinceRedraw < 0 || hidden_.load()) continue;
        if (pointerFromDemo_.load()) {
            const uint64_t packed = replayedPointer_.load();
            if (display_->MoveCursor(int32_t(packed >> 32), int32_t(uint32_t(packed))))
                moveWaiting = true;
        } else if (int x = 0, y = 0; window_->PointerPosition(x, y)) {
            if (display_->MoveCursorToWindowPoint(x, y)) moveWaiting = true;
        }
        if (moveWaiting && sinceRedraw > showAtOnceAfterMs) {
            window_->RequestRedraw();
            moveWaiting = false;
        }
    }
}

void ZurerEzaBase::StopCursorThread() {
    cursorThreadStop_.store(true);
    if (cursorThread_.joinable()) cursorThread_.join();
}

void ZurerEzaBase::Start() {
    if (shuttingDown_) return;
    if (window_ && display_ && !cursorThread_.joinable())
        cursorThread_ = std::thread([this] { RunCursorThread(); });
    StartLoadingThread();
    if (window_) {
        window_->Show();
        window_->Raise();
    }
    // The loop paces itself with sleeps of a few milliseconds, which the system's default
    // timer on Windows (15.6 ms) would stretch into dropped frames.
    const FineTimer fineTimer;
    running_ = true;
    const uint32_t start = clock_.Ticks();
    lastTimerTick_ = start;
    pendingSampleTick_ = start;
    MainLoop();
    RunDeleteLaterList();
    running_ = false;
    JoinLoadingThread();
    WriteRunStatistics(start);
    OnMainLoopEnded();
    SaveSettings();
    if (recordingDemo && !SaveDemo()) exitStatus_ = kExitDemoNotSaved;
}

void ZurerEzaBase::WriteRunStatistics(uint32_t startTick) const {
    const double seconds = double(clock_.Ticks() - startTick) / 1000.0;
    Diagnostic("Seconds       = %g\n", seconds);
    Diagnostic("Sleep Count   = %d\n", sleepCount);
    Diagnostic("Update Count  = %d\n", updateCount);
    Diagnostic("Draw Count    = %d\n", drawCount);
    Diagnostic("Draw Time     = %d\n", drawTimeMs);
    Diagnostic("Screen Blt    = %d\n", presentTimeMs);
    // Frames shown per second of the run: draws and presents mostly take under a
    // millisecond, so dividing by their summed whole milliseconds gave millions.
    if (seconds > 0) Diagnostic("Avg FPS       = %d\n", int(drawCount / seconds));
}

void ZurerEzaBase::Shutdown() {
    if (std::this_thread::get_id() != mainThread_) {
        shutdownRequested_.store(true);
        return;
    }
    if (shuttingDown_) return;
    shuttingDown_ = true;
    leaveLoop_ = true;
    OnShutdownBegin();
    if (playingDemo) {
        // Volumes are left as the playback's silence toggle last found them.
        SetMusicLevel(demo_.savedMusicVolume);
        SetEffectsLevel(demo_.savedEffectsVolume);
    }
    StopCursorThread();
    if (musicInterface_) musicInterface_->StopAllSongs();
    if (window_) window_->Hide();
    if (settingsRead_) SaveSettings();
}

void ZurerEzaBase::SaveBeforeTheEnd() {
    // It comes from inside whatever the main loop was doing (waiting out a frame, behind a
    // box), which never resumes. A shut-down under way has saved the settings already.
    if (settingsRead_ && !shuttingDown_) SaveSettings();
    if (recordingDemo) SaveDemo();
}

void ZurerEzaBase::ExitImmediately(int code) {
    // A start that ends before it is done keeps nothing of its own (its settings mark is
    // never written either: Init writes it last).
    if (initStarted_ && !initialized_) AbandonDemoRecording();
    std::fflush(nullptr);
    std::_Exit(code);
}

bool ZurerEzaBase::SwallowSysChar(int ch) const {
    return ch == '\r' || ch == 'r' || ch == 'R';
}

bool ZurerEzaBase::CanRestore() const {
    return !(window_ && window_->IsDisabled());
}

std::string ZurerEzaBase::ReadProductVersion(const std::string& path) {
    return ProductVersionOf(path);
}

void ZurerEzaBase::HideApp() {
    hidden_.store(true);
    if (musicInterface_) musicInterface_->SetVolume(0.0);
    // A crash report calls this while a stopped thread may hold the display's lock: only
    // the window is touched here; a drawn cursor is dropped by the next ApplyCursor.
    if (window_) {
        window_->SetCursor(CursorShape::Arrow);
        window_->Hide();
    }
}

std::string ZurerEzaBase::GetCrashDetails() const {
    const std::time_t loaded = std::time_t(loadTime_);
    std::tm local{};
    localtime_r(&loaded, &local);
    char time[16];
    std::snprintf(time, sizeof time, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
    // In the same hexadecimal as the report's first line, whichever thread crashed.
    char thread[24];
    std::snprintf(thread, sizeof thread, "%llX", static_cast<unsigned long long>(mainThreadId_));
    return "Product: " + productName + "\r\nVersion: " + productVersion +
           "\r\nTime Loaded: " + time + "\r\nFullscreen: " + (isWindowed ? "No" : "Yes") +
           "\r\nPrimary ThreadId: " + thread;
}

double ZurerEzaBase::GetLoadingProgress() const {
    if (loadingFinished_.load()) return 1.0;
    const int total = loadingTasksTotal.load();
    if (!loadingStarted_ || total <= 0) return 0.0;
    return std::min(1.0, double(loadingTasksDone.load()) / double(total));
}

std::unique_ptr<MusicInterface> ZurerEzaBase::CreateMusicPlayer() {
    return std::make_unique<BassMusicInterface>();
}

std::unique_ptr<SoundManager> ZurerEzaBase::CreateSoundManager() {
    return std::make_unique<DSoundManager>(AppDataFolder(fullCompanyName, productName));
}

void ZurerEzaBase::SetMusicInterface(std::unique_ptr<MusicInterface> music) {
    musicInterface_ = std::move(music);
    SetMusicLevel(musicVolume);
}

void ZurerEzaBase::SetSoundManager(std::unique_ptr<SoundManager> sounds) {
    soundManager_ = std::move(sounds);
    SetEffectsLevel(sfxVolume);
}

double ZurerEzaBase::ReadMixerVolume() {
    return soundManager_ ? soundManager_->ReadMixerVolume() : 0.0;
}

void ZurerEzaBase::WriteMixerVolume(double volume) {
    if (soundManager_) soundManager_->WriteMixerVolume(volume);
}

void ZurerEzaBase::PlayEffect(int id, int pan) {
    if (!soundManager_ || id < 0) return;
    SoundInstance* instance = soundManager_->NewPlayback(unsigned(id));
    if (!instance) return;
    instance->SetPan(pan);
    instance->Play(false, true);
}

void ZurerEzaBase::PlayEffect(int id) {
    if (!soundManager_ || id < 0) return;
    SoundInstance* instance = soundManager_->NewPlayback(unsigned(id));
    if (instance) instance->Play(false, true);
}

void ZurerEzaBase::SetMusicLevel(double volume) {
    musicVolume = volume;
    if (musicInterface_) musicInterface_->SetVolume(muteCount_ > 0 ? 0.0 : volume);
}

void ZurerEzaBase::SetEffectsLevel(double volume) {
    sfxVolume = volume;
    if (soundManager_) soundManager_->SetVolume(muteCount_ > 0 ? 0.0 : volume);
}

void ZurerEzaBase::Mute(bool automatic) {
    ++muteCount_;
    if (automatic) ++autoMuteCount_;
    SetMusicLevel(musicVolume);
    SetEffectsLevel(sfxVolume);
}

void ZurerEzaBase::EndSilence(bool automatic) {
    if (muteCount_ > 0) {
        --muteCount_;
        if (automatic && autoMuteCount_ > 0) --autoMuteCount_;
    }
    SetMusicLevel(musicVolume);
    SetEffectsLevel(sfxVolume);
}

std::string ZurerEzaBase::GetString(const std::string& key, const std::string& fallback) const {
    const auto found = strings_.find(key);
    return found == strings_.end() ? fallback : found->second;
}

void ZurerEzaBase::SetStringEntry(const std::string& key, const std::string& text) {
    strings_[key] = text;
}

void ZurerEzaBase::DialogPressStarted(int dialogId, int buttonId) {
    if (buttonId == Dialog::kYesButton) PressStarted(dialogId + 2000);
    if (buttonId == Dialog::kNoButton) PressStarted(dialogId + 3000);
}

void ZurerEzaBase::DialogClicked(int dialogId, int buttonId) {
    if (buttonId == Dialog::kYesButton) Clicked(dialogId + 2000);
    if (buttonId == Dialog::kNoButton) Clicked(dialogId + 3000);
}

} // namespace Quilo
