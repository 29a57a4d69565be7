// ZurerEzaBase: the framework's application object, one per process, reachable through
// gApp (set by the constructor, cleared by the destructor). It owns the main window,
// the display, the WidgetManager, the sound manager and the music interface, the
// settings, the deferred message queue and the dialog registry; it runs start-up (Init),
// the main loop with its fixed 100-per-second update clock (Start), and shut-down.
//
// A derived application sets its identity and size in its constructor and overrides
// OnLoadingFinished to create its widgets. Without Init the object is headless: no
// window, display or audio device, but LoadImage, the music interface and the widget
// manager work (tools and tests use it so). Fatal start-up failures print one line to
// standard error and end the process (ExitImmediately); everything else is reported
// through ShowError. All of it runs on the main thread except LoadingWork (loading
// thread) and Shutdown requests from other threads (honoured by the next TimedStep).
#pragma once

#include "framework/app/PresentPacer.h"
#include "framework/app/ScreenSaverFilter.h"
#include "framework/app/SettingsStore.h"
#include "framework/dialogs/DialogListener.h"
#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/WidgetManager.h"
#include "graphics/FontHost.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/VirtualKeys.h"
#include "platform/WindowMessage.h"

#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace Quilo {

class CloseSignals;
class DemoPlayer;
class DemoRecorder;
class DemoWriter;
class PlaybackNote;
struct DemoCommand;
struct DemoFile;
struct DemoMarker;
enum class DemoCommandId : uint8_t;
class SingleInstance;
class DDImage;
class DDInterface;
struct DumpEntry;
class FpsDisplay;
class IdleCheck;
class Dialog;
class DrawnMessageBox;
class Image;
class ImageSet;
class MemoryImage;
class WindowDisplayAdapter;
class MusicInterface;
class PakInterface;
class PerfTimer;
class ScreenSaverLog;
class UrlLaunch;
class SoundManager;
class Window;

enum class DialogButtons;

class ZurerEzaBase : public ButtonListener, public DialogListener, public FontHost {
  public:
    // `clock` is borrowed and must outlive the object; tests pass a FakeClock.
    explicit ZurerEzaBase(Clock& clock = SystemClock());
    // Shuts down when still running, then frees everything the object owns.
    ~ZurerEzaBase() override;

    ZurerEzaBase(const ZurerEzaBase&) = delete;
    ZurerEzaBase& operator=(const ZurerEzaBase&) = delete;

    // DialogListener: button 1000 reports as button (dialog id + 2000), 1001 as
    // (dialog id + 3000).
    void DialogPressStarted(int dialogId, int buttonId) override;
    // DialogListener: button 1000 reports as ButtonDepress(dialog id + 2000), 1001 as
    // (dialog id + 3000).
    void DialogClicked(int dialogId, int buttonId) override;

    // --- Main loop and frame timing ---
    // One timed step: runs the updates that are due (frameTimeMs each, divided by
    // updateMultiplier), draws when something changed, and with `allowSleep` sleeps
    // when nothing was due. False when nothing was done.
    virtual bool TimedStep(bool allowSleep);
    // One fixed update: the widget tree's Update, the music, then OnUpdateDone.
    virtual void UpdateOnce();
    // UpdateOnce unless a playback's command is due first (then false); calls
    // OnLoadingFinished first once the loading thread is done.
    virtual bool TryUpdate();

    // Between updates, with the fraction of the next update already elapsed (0 to 1).
    virtual void UpdateFraction(float fraction) { (void)fraction; }
    // Paints the dirty widgets and presents the frame; false when nothing was drawn.
    virtual bool DrawIfDirty();
    // Shows the last drawn frame in the window.
    virtual void Present();
    // Runs until Shutdown (Start calls it).
    virtual void MainLoop();
    // One step of the loop: pump the window's messages, dispatch one queued message, or
    // a timed step; `updated` tells whether an update ran. False once the loop is left.
    virtual bool LoopStep(bool& updated);
    // Runs loop steps until one update ran (true) or the loop was left (false).
    virtual bool RunUntilUpdate();
    // Takes the widget off its parent and deletes it once the current dispatch or update
    // is over: for a widget that removes itself from its own handler. Takes ownership.
    virtual void DeleteWidgetLater(Widget* widget);
    // Forget the time that passed while the loop was blocked.
    void DropUpdateBacklog();

    // --- Start-up and shut-down ---
    // Start-up: working folder, settings, command line, window, display, sound and the
    // file layer. A failure the game cannot run without ends the program with a message.
    // Once per object: true when the application is set up to Start; false, with a line
    // on standard error, when it is called again (the first call's window, lock and files
    // stay as they are) or after shut-down began.
    virtual bool Init();
    // Starts the loading thread and runs the main loop until Shutdown; then shuts down.
    virtual void Start();
    // From another thread it only asks the main thread to shut down.
    virtual void Shutdown();
    // Ends the process at once with `code` (output flushed; no settings saved).
    [[noreturn]] void ExitImmediately(int code);
    // When the system ends the program with no pass of the loop to come (a browser
    // closing the page): keeps what an orderly end keeps, the settings and the recording.
    void SaveBeforeTheEnd();
    // Makes (or remakes, on a display-mode change) the window as isWindowed says.
    virtual void CreateMainWindow();
    // Initialises the display for the main window; 0 on success, else a result code.
    int SetupDisplay();
    // Soft vertical sync: sleeps out the rest of one display refresh since the last draw;
    // returns the time after it.
    uint32_t WaitForRefresh(uint32_t now);
    // Keeps the pointer mapping on the picture's current place in the window.
    void FollowPresentationRect();
    // The window was resized or moved or its display changed: the display re-reads its
    // size and refresh rate and the pointer mapping follows the picture.
    void FollowWindowLayout();
    // Presents a frame held back by the pacer once it is due; returns `wait` shortened to
    // end when a still held frame falls due.
    int PresentHeldFrame(int wait);

    // --- Hooks (empty here) ---
    // Called by Init at its start, at its end, around the display's set-up and before the
    // widget manager is set up, so that a game can adjust each step.
    virtual void BeforeInit() {}
    virtual void OnInitFinished() {}
    virtual void BeforeDisplayInit() {}
    virtual void AfterDisplayInit() {}
    virtual void BeforeWidgetSetup() {}
    // Runs on the loading thread.
    virtual void LoadingWork() {}
    // Main thread, once the loading thread finished: the first place for game widgets.
    virtual void OnLoadingFinished() {}
    // Shutdown has begun (the window is still there) / the main loop has returned.
    virtual void OnShutdownBegin() {}
    virtual void OnMainLoopEnded() {}
    // After each fixed update (and, in a demo run, the paint that follows it).
    virtual void OnUpdateDone() {}
    // A modal dialog opened / the last one closed.
    virtual void OnModalOpen() {}
    virtual void OnModalClose() {}
    // The window gained / lost the keyboard focus (the sound is silenced while it is away
    // when muteOnLostFocus).
    virtual void OnGotFocus() {}
    virtual void OnLostFocus() {}
    // The player asked to close the window; the base shuts down after this.
    virtual void OnCloseRequest() {}
    // The display changed (mode, size or a lost device).
    virtual void OnDisplayEvent() {}
    // True refuses to change into `path` as the working folder ("-changedir").
    virtual bool VetoChangeDirectory(const std::string& path) { return (void)path, false; }
    // Another copy of the program is running: when single-instance is enforced, ask it
    // forward and end this one with code 0.
    virtual void OnAlreadyRunning();
    // A later copy asked this one forward (wParam 0): restore and raise the window.
    virtual void OnNotifyMessage(uint64_t wParam, int64_t lParam);
    // Developer keys (after Ctrl+Alt+D); false when the key was not consumed.
    virtual bool DevKeyDown(int key);
    // The short sound that acknowledges a developer command (Ctrl+Alt+D, F8, Alt+R): the
    // terminal's bell on standard error, as there is no desktop-wide sound for it here.
    virtual void PlayMenuCommandSound();
    // Whether a character typed with Alt held belongs to the program's own keys (Alt+Enter,
    // Alt+R, any case): the window system would take it for a menu key and beep (Windows).
    virtual bool SwallowSysChar(int ch) const;
    // Whether the minimised window may be restored now: not while the window system has
    // disabled it, as it does under a modal box of its own (Windows).
    virtual bool CanRestore() const;
    // The "ProductVersion" of a program file's version resource (Windows; the US English
    // block, Unicode or else Western); "" when the file has none.
    static std::string ReadProductVersion(const std::string& path);

    // A game's own developer keys, given the modifiers; false when not consumed.
    virtual bool DevKeyDownExtended(int key, bool ctrl, bool alt) {
        return (void)key, (void)ctrl, (void)alt, false;
    }

    // --- Developer displays and tools (framework/app/DevKeys.cpp) ---
    // Shows or hides the frame-rate readout (F3).
    void ShowFps(bool on);
    // The readout while shown, else null; owned by the application.
    FpsDisplay* GetFpsDisplay() const { return fpsDisplay_.get(); }
    // Writes the screen image to "_screenshots/image<N>.png" in the application-data
    // folder; the file written, "" on failure.
    std::string TakeScreenshot();
    // Writes every registered image and "imagelist.html" to "_dump" in the
    // application-data folder.
    bool DumpRegisteredImages();
    // The text of the "Video Stats" box.
    std::string VideoStatsText();
    // Sets the display's acceleration switch (nothing when unchanged) and, with reinit,
    // re-initialises the display and the images with it. A display refusing acceleration
    // is retried without; one refusing software drawing ends the program
    // (framework/app/AppAcceleration.cpp).
    void SetHardwareAcceleration(bool on, bool reinit);
    // Re-runs every font descriptor in fontFolder, archived or loose (errors through
    // ShowError); true when there were some and all of them loaded.
    virtual bool ReloadFontDescriptors();
    // Rebuilds every registered image's chosen memory form after a display re-init.
    virtual void ReinitialiseImages();
    // Every registered image drops its copy in the display's pixel layout (getting its
    // pixels back first when that copy was all it kept): SetupDisplay does it before the
    // layout may change.
    virtual void DropAllNativeCopies();
    // Every registered image drops its derived caches and the device's texture of it:
    // the acceleration switch does it before the drawing route changes.
    virtual void DropAllExtraCaches();

    int fpsMode = 0;                       // 0 frames per second, 1 pointer position
    std::string fontFolder = "Data/fonts"; // where Alt+R finds the font descriptors

    // --- Settings and command line ---
    // Reads the framework's own settings (window, sound, 3-D choice); a game overrides
    // both to add its own, calling the base.
    virtual void LoadSettings();
    // Writes them back; at shut-down, never during a playback.
    virtual void SaveSettings();
    // The program's arguments exactly as main() received them (without the program's
    // name); ReadCommandLine applies them.
    void SetArguments(std::vector<std::string> arguments);
    // Applies the arguments given to SetArguments, each split at its first "=" into name
    // and value; an unknown option is reported and ends the program (kExitBadCommandLine).
    virtual void ReadCommandLine();

    // Splits one command-line text at its spaces (quotes keep spaces in) and applies
    // each option.
    virtual void ParseCommandLine(const std::string& text);
    // Applies one option; a game overrides it for its own options and passes the rest
    // to the base, which refuses those it does not know.
    virtual void ApplyCommandLineOption(const std::string& name, const std::string& value);
    // The "--help" text; a derived application appends its own options.
    virtual std::string CommandLineHelp() const;
    // Says what on the command line cannot be taken, with the usage line, and ends the
    // program with kExitBadCommandLine.
    [[noreturn]] void RefuseCommandLine(const std::string& what);
    // `path` as given when absolute, else inside the application-data folder.
    std::string InAppDataFolder(const std::string& path) const;
    // Exit code of a run refused for an unknown command-line parameter.
    static constexpr int kExitBadCommandLine = 2;
    // Exit code of a playback refused for its demo file.
    static constexpr int kExitBadDemoFile = 1;
    // Open files the program needs at once (window system, sound, archive, songs,
    // settings, lock); fewer allowed ends the start with a message.
    static constexpr int kOpenFilesNeeded = 64;
    // How far off the desktop origin a remembered window place is taken (either way).
    static constexpr int32_t kMaxWindowPlace = 1 << 16;
    // Whether the run before this one ended by saving its settings (false after a crash
    // or a kill); known once LoadSettings ran.
    bool LastShutdownOrderly() const { return lastShutdownOrderly_; }
    // The settings primitives: everything the application keeps goes through them, so
    // that a recording keeps each result and a playback answers from the demo without
    // touching the store. Reads fail when the value is missing or of another type; a write
    // fails (said on standard error) when the settings file would grow past what it reads
    // back, leaving the value before.
    bool SettingsReadInt(const std::string& name, int32_t& value);
    bool SettingsReadBool(const std::string& name, bool& value);
    bool SettingsReadString(const std::string& name, std::string& value);
    bool SettingsWriteInt(const std::string& name, int32_t value);
    bool SettingsWriteBool(const std::string& name, bool value);
    bool SettingsWriteString(const std::string& name, const std::string& value);
    void SettingsErase(const std::string& name);

    // The store itself, bypassing a demo's record (tests and tools).
    SettingsStore& Settings() { return settings_; }
    // Replaces the settings store (tests use an in-memory one).
    void SetSettingsStore(SettingsStore store) { settings_ = std::move(store); }

    // --- Messages and input ---
    // The window procedure: queues what the loop dispatches later, acts on the rest.
    // Returns the message's result (0 when consumed).
    int64_t HandleWindowMessage(const WindowMessage& message);
    // Dispatches the oldest queued message; true while more remain queued.
    bool DispatchDeferredMessage();
    // Messages waiting for the loop.
    size_t QueuedMessageCount() const { return messageQueue_.size(); }
    // Shows the system cursor for the cursor number, or the software cursor in its place.
    virtual void ApplyCursor();

    // The system cursor to show over the game: a CursorShape number (0 arrow, 1 hand,
    // 2 dragging hand, ...); widgets set it as the pointer enters them.
    void SetCursor(int number);
    // Custom cursors: whether the cursor image a game draws itself (SetCursorImage) is
    // shown. Off (the default, and the player's choice kept as "CustomCursors" in the
    // settings, which LoadSettings reads over a value set before it), the system's cursor for
    // the cursor number shows instead and the image is only kept. A game that draws its own
    // cursor turns them on; an options page may offer the switch to the player (a drawn
    // cursor can lag behind a slow frame, the system's never does).
    void EnableCustomCursors(bool on);
    bool CustomCursorsEnabled() const { return customCursors_; }
    // The cursor number last set.
    int GetCursor() const { return cursorNumber_; }
    // A cursor the game draws itself: while set, custom cursors are enabled and the pointer
    // is over the game, the display draws the image (borrowed: clear it before it goes) with its
    // top-left at the pointer over every presented frame, and the system cursor is hidden there.
    // Setting or clearing it forces the next draw. Nullptr goes back to the system cursors.
    void SetCursorImage(Image* image);
    // The image set by SetCursorImage, or null.
    Image* GetCursorImage() const { return cursorImage_; }

    // --- Sound ---
    // The output's master volume (a fraction), shared by effects and music; 0.0 and
    // nothing written without a sound manager.
    virtual double ReadMixerVolume();
    virtual void WriteMixerVolume(double volume);

    // Plays the loaded sound `id` once, panned (-10000 left to 10000 right, 0 centre)
    // or centred; nothing without a sound manager or for an id not loaded.
    virtual void PlayEffect(int id, int pan);
    virtual void PlayEffect(int id);

    // The music and effects volumes (fractions, 1.0 full) as set, whether silenced or not.
    virtual double GetMusicLevel() const { return musicVolume; }
    virtual double GetEffectsLevel() const { return sfxVolume; }

    // True while any Mute is not yet ended.
    virtual bool IsSilenced() const { return muteCount_ > 0; }

    // Sets the music / effects volume (fraction); heard once no Mute holds.
    virtual void SetMusicLevel(double volume);
    virtual void SetEffectsLevel(double volume);

    // Silences music and effects until the matching EndSilence (the calls nest);
    // `automatic` marks the framework's own silences (focus lost, fast playback).
    virtual void Mute(bool automatic);
    virtual void EndSilence(bool automatic);
    // The music player: the silent one until Init installs the audible one (a tool may
    // install its own).
    MusicInterface* GetMusicInterface() const { return musicInterface_.get(); }

    // Replaces the music player (the application owns it).
    void SetMusicInterface(std::unique_ptr<MusicInterface> music);
    // Nullptr when headless.
    SoundManager* GetSoundManager() const { return soundManager_.get(); }

    // Replaces the sound manager (the application owns it; null for silence).
    void SetSoundManager(std::unique_ptr<SoundManager> sounds);
    // The audible music player Init installs.
    virtual std::unique_ptr<MusicInterface> CreateMusicPlayer();
    // The audible sound manager Init installs; nullptr leaves the program silent.
    virtual std::unique_ptr<SoundManager> CreateSoundManager();

    // --- Images and display ---
    // Reads a picture (through the file-access layer); nullptr when it cannot be read.
    virtual std::unique_ptr<DDImage> LoadImage(const std::string& path, bool commitBits = true);
    // The shared copy of a picture, loaded on first use; entries nobody else holds any
    // more are dropped after the next update.
    std::shared_ptr<MemoryImage> GetCachedImage(const std::string& path, const std::string& variant,
                                                bool& isNew) override;

    // Switches between window and full screen and the drawing route (software or
    // accelerated); the window is made again when the mode changes or `force`. The
    // shorter forms keep the route; the last remakes the window as it is.
    virtual void ChangeDisplayMode(bool windowed, bool hardware3D, bool force);
    void ChangeDisplayMode(bool windowed);
    void ChangeDisplayMode();

    // True while the display draws through the 3-D device.
    bool Is3DAccelerated() const;
    // Switches the display's alpha blending off (soft edges drawn hard) or back on, and
    // has everything drawn again when that changed.
    virtual void SetAlphaOff(bool off);
    // The 3-D capability test on the window's device, its outcome cached in the settings
    // under "Test3D" (framework/app/AppTest3D.cpp); true when acceleration may be used.
    bool Test3D(std::string& failureReason, std::string& warning);
    // The 3-D device failed while drawing: kept as "Test3D\\RuntimeError", so that the
    // next start does not switch acceleration on again by itself.
    void Note3DDrawingFailure(const std::string& error);
    // The display and the main window; null before Init and when headless.
    DDInterface* GetDisplay() const { return display_.get(); }
    Window* GetWindow() const { return window_.get(); }

    // --- Messages to the user, strings, dialogs ---
    // A system box leaves full screen while it shows; afterwards the loop forgets the time
    // the box held it, and no button stays down behind it.
    virtual void BeginSystemPopup();
    virtual void EndSystemPopup();

    // Both write to standard error and, once Init has begun, show a system message box
    // (errors not while shutting down), or a drawn one with drawnMessageBoxes; in
    // screensaver mode the text only goes to "ScrError.txt". ShowMessageBox returns the
    // answer, MessageBoxAnswer::None when no box could be shown (headless, no display,
    // screensaver mode).
    virtual MessageBoxAnswer ShowMessageBox(const std::string& text, const std::string& caption,
                                            MessageBoxButtons buttons = MessageBoxButtons::Ok,
                                            MessageBoxKind kind = MessageBoxKind::Information);
    // See ShowMessageBox: the text as an error, under the caption "Error".
    void ShowError(const std::string& text) override;
    // A message box drawn over the game's picture (framework/app/DrawnMessageBox.h), modal
    // until the player answers it; no update runs meanwhile, and every pass of its wait
    // sleeps on the application's clock, which gives a browser's page its turn. A quit
    // request closes it with None, as it does a system box; None at once without a screen
    // image or once shut-down has begun (the window is hidden then).
    MessageBoxAnswer ShowDrawnMessageBox(MessageBoxButtons buttons, const std::string& caption,
                                         const std::string& text);
    // Message boxes are drawn in the game's picture rather than shown by the system: where
    // the system has none (a browser); a game may ask for them anywhere.
    bool drawnMessageBoxes = !SystemMessageBoxesExist();
    // Appends the text to "ScrError.txt" in the application-data folder.
    virtual void LogScreenSaverError(const std::string& text);

    // --- Opening web addresses ---
    // Hands `url` to the desktop's opener (urlOpenerProgram) without waiting for it; true
    // when it started or that address is already pending. Whether it opened is told later
    // through OnUrlOpened (the game lost activation) or OnUrlOpenFailed.
    virtual bool OpenUrl(const std::string& url, bool shutdownAfter = false);
    // Ends the pending launch; shuts down when the launch asked for it.
    virtual void OnUrlOpened(const std::string& url);
    // The opener failed: the launch ends and the game goes on.
    virtual void OnUrlOpenFailed(const std::string& url);
    // True between OpenUrl and its outcome.
    bool IsUrlLaunchPending() const;

    // The application's text for `key` (set with SetStringEntry), or `fallback`.
    std::string GetString(const std::string& key, const std::string& fallback) const;
    // Sets the text GetString returns for `key`.
    void SetStringEntry(const std::string& key, const std::string& text);

    // Makes (not shows) the dialog ShowDialog shows; a game overrides it for dialogs of
    // its own look.
    virtual std::unique_ptr<Dialog>
    CreateDialogObject(int id, bool modal, const std::string& header, const std::string& lines,
                       const std::string& footer, DialogButtons buttons);
    // Closes any dialog with the id, then creates, attaches and returns a new one.
    virtual Dialog* ShowDialog(int id, bool modal, const std::string& header,
                               const std::string& lines, const std::string& footer,
                               DialogButtons buttons);

    // The registered dialog with the id, or null; the registry keeps ownership.
    virtual Dialog* FindDialog(int id) const;
    // Registers and shows a dialog under `id` (the first form: its own id), closing and
    // deleting any dialog already there. A dialog without a width is made half the game
    // width wide, as high as it needs, centred across and a fifth of the height down. A
    // modal dialog becomes a modal base of the widget manager (OnModalOpen). The registry
    // owns the dialog until it is closed.
    virtual Dialog* AttachDialog(std::unique_ptr<Dialog> dialog);
    virtual Dialog* AttachDialog(int id, std::unique_ptr<Dialog> dialog);
    // Unregisters the dialog with the id; false (and nothing changes) when there is none.
    // A dialog still waiting for an answer gets result 0. `removeWidget` takes it off the
    // screen; `deleteWidget` also takes it off and deletes it once the loop is back at
    // this step. Without `deleteWidget` the caller becomes the dialog's owner.
    virtual bool CloseDialog(int id, bool removeWidget, bool deleteWidget);
    bool CloseDialog(int id) { return CloseDialog(id, true, true); }
    bool CloseDialog(Dialog* dialog);

    // Dialogs registered now.
    virtual int CountDialogs() const { return int(dialogs_.size()); }
    // The registered dialogs in the order they were attached, oldest first (a dialog
    // attached again under its id counts as new): the last is the one opened last.
    std::vector<Dialog*> GetDialogs() const;

    // --- Demos ---
    // Reads demoFileName for playback; "" or the message for the player.
    std::string LoadDemo();
    // Ends the recording: its file, written as the run went (framework/demo/DemoWriter.h), is
    // completed and put in place under demoFileName. False, with the reason on standard
    // error, when it could not be; false too when not recording. Once done, true.
    bool SaveDemo();
    // Non-zero when the run could not keep what it was asked to (kExitDemoNotSaved).
    int ExitStatus() const { return exitStatus_; }
    // Exit code of a run whose demo could not be saved.
    static constexpr int kExitDemoNotSaved = 1;
    // A loaded playback's length in updates.
    int DemoLength() const { return demo_.length; }
    // While recording: a marker at this update, saved in the demo's marker block, which
    // the playback's "Marker List" offers to jump to. Named `name`, or "Marker N at m:ss"
    // when empty (N counting from 1, the time the recording's). It is no input of the run:
    // the recorded play stays the same. False when not recording.
    bool AddDemoMarker(const std::string& name = {});
    // The key that drops a marker while recording (F9): it reaches neither the game nor
    // the recording.
    static constexpr int kDemoMarkerKey = kVkF1 + 8;
    // The markers of the demo being recorded or played.
    const std::vector<DemoMarker>& DemoMarkers() const;
    // The playback keys: + - = (speed), P (pause), N (one update), M (run to the end),
    // 0 and 4-9 (jump to the end or 120, 90, 60, 30, 10, 5 seconds before it), J and L
    // (the dialogs below), S (silence).
    void DemoPlaybackKey(char ch);
    // The playback's "Jump To Time" and "Marker List" dialogs (framework/demo/DemoDialogs.h).
    // While one is open the playback holds, and the player's own pointer and keys go to
    // it; closing it restarts the timing and puts the recorded pointer back.
    void ShowJumpToTimeDialog();
    void ShowMarkerListDialog();

    // True while one of those dialogs is open.
    bool DemoDialogOpen() const;
    // After a crash: records a no-op (so the gap up to the crash is kept), writes the demo
    // being recorded and stops recording and playback.
    void SaveDemoAfterCrash();
    // Before a crash report is shown: silences the music and hides the window. From then on
    // the application is hidden for good: pointer messages and timer ticks reach no widget,
    // the window is not painted again, and the cursor is the system's arrow (no drawn
    // cursor), whatever is set later; keys still arrive.
    virtual void HideApp();
    bool IsHidden() const { return hidden_.load(); }
    // The lines about this application a crash report carries (product, version, run
    // time, command line, state), followed by GetExtraCrashInfo.
    virtual std::string GetCrashDetails() const;
    // Lines an application adds to its crash reports, after the details; none here.
    virtual std::string GetExtraCrashInfo() const { return {}; }
    // The update count a playback is fast-forwarding to.
    int DemoJumpTarget() const { return demo_.jumpTarget; }
    // True while a playback is paused (P).
    bool DemoPaused() const { return demo_.paused; }
    // The playback time still to come, "hh:mm:ss".
    std::string DemoTimeLeftText() const;
    // True once a recording cut short (by a crash or a kill) has run out in its playback
    // and the game went on as the player's.
    bool DemoHandedOver() const { return demo_.handedOver; }
    // The note the playback shows over the picture now; "" when none.
    std::string PlaybackNoteText() const;
    // The tick count taken at start-up; a playback takes the recording's.
    uint32_t LoadTick() const { return loadTick_; }

    // --- Loading ---
    // 0.0 before the loading thread starts, then loadingTasksDone / loadingTasksTotal
    // (capped at 1.0; 0.0 while the total is 0), 1.0 once loading finished.
    virtual double GetLoadingProgress() const;
    // Set by LoadingWork (on the loading thread) as it goes.
    std::atomic<int> loadingTasksDone{0};
    std::atomic<int> loadingTasksTotal{0};

    // True once LoadingWork has returned.
    bool LoadingFinished() const { return loadingFinished_.load(); }

    // The root of the widget tree; it lives as long as the application.
    WidgetManager& GetWidgetManager() { return *widgetManager_; }
    // The clock the loop runs on (the one given to the constructor).
    Clock& GetClock() { return clock_; }

    // Identity and configuration: set by the derived constructor.
    std::string companyName;             // short, for folder names
    std::string fullCompanyName;         // as shown to the player
    std::string productName = "Product"; // names the per-user data folder
    std::string title = "ZurerEza";      // the window's title
    std::string registryKey;     // "Company\\Product": where the settings live (see the guide)
    std::string changeDirTarget; // "-changedir": the working folder to change to
    // Where the program's data may be when the working folder has none and no
    // -changedir was given, tried in order (see DataFolder.h). Empty: stay where started.
    std::vector<std::string> dataFolders;

    std::string productVersion;    // shown by --version and in crash reports and demos
    int width = 640;               // the game's picture in pixels
    int height = 480;              // see width
    bool isWindowed = true;        // a window rather than full screen
    int preferredX = -1;           // the window's remembered place; -1 lets the system place it
    int preferredY = -1;           // see preferredX
    // A window shows the picture stretched to this shape (width:height, say 16:9) instead
    // of its own, and is opened that shape at the picture's height, centred where the
    // picture's own shape would have been; the pointer is mapped through it. 0:0 keeps
    // the picture's own; full screen always does.
    int windowAspectWidth = 0;
    int windowAspectHeight = 0;
    bool forcedFullscreen = false; // full screen whatever the settings say
    bool fullscreenFailed = false; // set when full screen could not be had
    bool autoEnable3D = false; // turn acceleration on when the display test passes
    bool save3DChoice = true;  // ask at exit whether to keep a changed 3-D choice
    // Video memory the capability test asks for at least and recommends, in MB.
    int minVidMemoryMb = 6;
    int recVidMemoryMb = 14;

    bool muteOnLostFocus = true; // silence while the window is not in front
    // Screensaver mode ("-screensaver"): message boxes go to "ScrError.txt", no
    // single-instance rule, no "InProgress" mark, no cursor, input ends the run.
    bool screenSaverMode = false;

    std::string urlOpenerProgram = "xdg-open"; // what OpenUrl starts (Linux)
    bool singleInstance = true; // a second copy hands over to the running one
    // As the system says at construction: a tablet PC shows the system cursor, never an
    // image set with SetCursorImage.
    bool tabletPc = false;
    // Paces windowed draws to the display's refresh ("WaitForVSync"; soft sync in a window).
    bool waitForVSync = false;
    bool softVSync = true; // in a window, pace by sleeping rather than by the driver

    double musicVolume = 0.85; // fraction; see SetMusicLevel
    double sfxVolume = 0.85;   // fraction; see SetEffectsLevel

    // Demos: names are prefix + ".dmo" (or prefix + number + ".dmo"); Init puts the
    // default file into the application-data folder.
    std::string demoPrefix = "zurereza";
    std::string demoFileName;   // the file of this run's recording or playback
    bool recordingDemo = false; // "-record"
    bool playingDemo = false;   // "-play"

    // Timing (see MainLoop).
    int frameTimeMs = 10; // milliseconds per update: 10 makes 100 updates a second
    // Speed factor (a playback's + and -); 0 (or less) holds the updates. The loop keeps any
    // other value within kMin/kMaxUpdateMultiplier (at the slowest an update still comes
    // within the time the loop lets pile up).
    double updateMultiplier = 1.0;
    static constexpr double kMinUpdateMultiplier = 1.0 / 16.0;
    static constexpr double kMaxUpdateMultiplier = 16.0;
    int singleStepMode = 0; // 0 off, 1 step once, 2 frozen

    // Run statistics.
    int updateCount = 0;      // updates run: the game's clock
    int drawCount = 0;        // frames drawn
    int sleepCount = 0;       // times the loop slept
    int dirtyUpdateCount = 0; // updates after which something needed drawing
    int presentCount = 0;     // frames presented
    int drawTimeMs = 0;       // milliseconds spent drawing
    int presentTimeMs = 0;    // milliseconds spent presenting

    // True once Shutdown has begun.
    bool IsShuttingDown() const { return shuttingDown_; }
    // True while the application is the active one (not switched away from).
    bool IsActive() const { return active_; }
    // True while the window is minimised (updates run, nothing is drawn).
    bool IsMinimized() const { return minimized_; }
    // True while the window has the keyboard focus.
    bool HasFocus() const { return hasFocus_; }
    // True while the developer keys are on (Ctrl+Alt+D).
    bool DebugKeysEnabled() const { return debugKeys_; }
    // True inside Start's main loop.
    bool IsRunning() const { return running_; }

  protected:
    // Starts the loading thread now (Start does this; tests may too).
    void StartLoadingThread();
    // Starts recording into demoFileName (Init does this for "-record"; tests may too);
    // "" or why its file cannot be written.
    std::string StartDemoRecording();
    // Gives the keyboard focus to the widget that should have it after a change.
    void RecomputeFocus();
    // Deletes the widgets DeleteWidgetLater was given.
    void RunDeleteLaterList();

    bool userClosedWindow_ = false; // the run ended by the window's close
    // Where per-user files go, with its trailing "/"; empty means the working folder.
    std::string appDataFolder_;

  private:
    // Demo state; the fields are the application's, kept together here.
    struct DemoState {
        DemoState();
        ~DemoState();
        std::unique_ptr<DemoRecorder> recorder;
        std::unique_ptr<DemoWriter> writer;
        bool saved = false;
        // "-recnum": how many numbered recordings to keep (0: demoFileName as given), and
        // the number this run records under once its start is sure.
        int keepNumbered = 0;
        int number = 0;
        std::unique_ptr<DemoPlayer> player;
        std::vector<DemoMarker> markers;
        int length = 0;
        // The mouse position the played commands have reached.
        int mouseX = 0;
        int mouseY = 0;
        bool loadingFinished = false;
        // Volumes the playback's silence toggle keeps (restored at shut-down).
        double savedMusicVolume = 0.0;
        double savedEffectsVolume = 0.0;
        // Playback controls.
        int jumpTarget = 0;
        bool runToEnd = false;
        bool stepToNext = false;
        bool paused = false;
        bool fastForwardMuted = false;
        uint32_t lastFastDrawTick = 0;
        // "--fast-forward": the program ends where the recording does.
        bool endWithTheRecording = false;
        // The recording ran out without its end and the game went on live.
        bool handedOver = false;
        // What the playback tells its watcher over the picture, while it shows.
        std::unique_ptr<PlaybackNote> note;
        // The last time typed into "Jump To Time" in this run.
        std::optional<std::string> jumpTime;
        // The game's picture under the open playback box (its screen image's pixels).
        std::vector<uint32_t> pictureUnderDialog;
    };

    // The demo file's header for this run's recording (load tick, version, markers).
    DemoFile RecordingHeader() const;
    // The recorder while recording and not shutting down, else nullptr.
    DemoRecorder* Recorder();
    // After each update of a recording: what it recorded goes to its file.
    void WriteDemoSoFar();
    // A start that failed: the recording it began is deleted, not left unplayable.
    void AbandonDemoRecording();
    // Playing and the stream still has commands.
    bool ReplayingInput() const;
    void RecordDispatchedMessage(const WindowMessage& message);
    void RecordDemoEvent(DemoCommandId id);
    void ReplayDueDemoCommands();
    bool DemoCommandDue();
    // Where a recording without its end runs out (its commands done, its last update
    // reached, no shut-down recorded): says so and hands the game to the player, or ends
    // the program for "--fast-forward". A closed recording shuts down at that update
    // instead and never gets here.
    void HandOverWhereTheRecordingRunsOut();
    // Draws the playback's note over the frame while it lasts.
    void DrawPlaybackNote();
    void PerformDemoCommand(const DemoCommand& command);
    void ReplayDisplayInit();
    void OpenDemoDialog(std::unique_ptr<Dialog> dialog);
    void CloseDemoDialog(int id);
    // Runs updates back to back towards the jump target (muted, a draw every second).
    enum class FastForward { Off, Ran, HeldForCommands };
    FastForward FastForwardDemo();
    std::optional<DemoCommand> TakeDemoSettingsResult(DemoCommandId id);
    bool SettingsRead(const std::string& name, uint32_t& valueType, std::vector<uint8_t>& bytes);
    bool SettingsWrite(const std::function<bool(SettingsStore&)>& write);
    // Writes the store's file unless a demo is playing; false when that failed.
    bool FlushSettings();
    // The acceleration switch from "Is3D" and the capability test, at start-up.
    void ChooseAccelerationAtStart();
    // The exit questions about a 3-D choice changed during the run, and storing it.
    void ConfirmAccelerationAtExit();
    void SetMinimized(bool minimized);
    void OnActivationDispatched();
    void DispatchMouse(const WindowMessage& message);
    void DispatchKeyDown(const WindowMessage& message);
    void PumpPlatformMessages();
    // Runs while a message box waits: keeps the window's picture and watches for a quit
    // request, which closes the box (false).
    bool KeepBoxWaiting();
    // A system or a drawn box (drawnMessageBoxes), as ShowMessageBox shows it; a drawn box
    // with no picture to draw in goes to what hosts the program (ShowBoxInHost), unanswered.
    MessageBoxAnswer AskInBox(MessageBoxKind kind, MessageBoxButtons buttons,
                              const std::string& caption, const std::string& text);
    // Lets the system screensaver start, or keeps it off, as the window is now.
    void FollowScreenSaverPermission();
    void AccumulatePendingTime(uint32_t now);
    void WriteRunStatistics(uint32_t startTick) const;
    void JoinLoadingThread();
    // A window of the picture's own shape takes the windowed aspect's instead.
    void ShapeWindowForAspect();
    // The display found the desktop too shallow for a window (InvalidColorDepth): full
    // screen for the rest of the run, switched to now when `switchNow`; false, after the
    // player was told to change the desktop, when full screen had been refused already.
    bool LeaveShallowDesktopWindow(bool switchNow);
    // Changes to the "-changedir" target, or else to the first of dataFolders holding the
    // data when the working folder has none; ends the program with a message naming what
    // is missing (or every place looked in) when the data is not there.
    void EnterWorkingFolder();
    void MountResources();
    void DropUnusedSharedImages();

    Clock& clock_;
    // The file layer (main.pak, then loose files); mounted by Init, released last.
    std::unique_ptr<PakInterface> pak_;
    std::unique_ptr<WidgetManager> widgetManager_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<WindowDisplayAdapter> displayWindow_;
    std::unique_ptr<DDInterface> display_;
    std::unique_ptr<ImageSet> imageSet_;
    std::unique_ptr<SoundManager> soundManager_;
    std::unique_ptr<MusicInterface> musicInterface_;
    std::unique_ptr<CloseSignals> closeSignals_;
    std::unique_ptr<SingleInstance> instanceLock_;
    bool initStarted_ = false;
    std::vector<std::string> arguments_;
    SettingsStore settings_;
    std::map<std::string, std::string> strings_;
    std::deque<WindowMessage> messageQueue_;
    std::vector<std::pair<int, Widget*>> deleteLater_;
    // By id, in the order they were attached; few enough to look through.
    std::vector<std::pair<int, std::unique_ptr<Dialog>>> dialogs_;
    bool systemPopupShowing_ = false;
    // The drawn box waiting for the player (the innermost one), which takes the input.
    DrawnMessageBox* drawnBox_ = nullptr;
    std::unique_ptr<ScreenSaverLog> screenSaverLog_;
    std::unique_ptr<UrlLaunch> urlLaunch_;
    std::unique_ptr<FpsDisplay> fpsDisplay_; // null while the readout is off
    std::unique_ptr<PerfTimer> perfTimer_;   // null while not measuring
    // Stops the loop while the system screensaver is due (windowed only); made with the
    // window.
    std::unique_ptr<IdleCheck> idleCheck_;
    // Runs the idle check; true while idle (the step then only waits).
    bool IdleStep(bool allowSleep);
    // In screensaver mode, sees every window message first.
    ScreenSaverFilter screenSaverFilter_;
    std::vector<DumpEntry> CollectImageReports();
    // Settles a pending launch: on every timer tick and when the game lost activation.
    void CheckUrlLaunch(bool lostActivation);
    std::map<std::pair<std::string, std::string>, std::shared_ptr<MemoryImage>> sharedImages_;

    // Main loop.
    double pendingMs_ = 0.0;
    uint32_t pendingSampleTick_ = 0;
    int loopState_ = 0;
    int stepDepth_ = 0;
    int updatesSinceDraw_ = 0;
    bool hasPendingUpdate_ = true;
    bool lastDrawSkipped_ = false;
    bool forceDraw_ = false;
    // Input that no update has seen yet, and an update that saw input but has not been
    // painted: the game acts on a click in its paint, so that paint comes before the next
    // update (which may let the click's release through).
    bool inputAwaitingUpdate_ = false;
    bool inputAwaitingPaint_ = false;
    uint32_t lastDrawTick_ = 0;
    uint32_t nextDrawAllowedTick_ = 0;
    uint32_t lastTimerTick_ = 0;
    bool displayLost_ = false;
    // Hardware acceleration was switched during this run.
    bool accelerationSwitched_ = false;
    PresentPacer presentPacer_;
    uint32_t lastPresentRetryTick_ = 0;
    uint32_t constructionTick_ = 0;
    uint32_t loadTick_ = 0;
    int64_t loadTime_ = 0; // wall-clock seconds at Init, for crash details
    // A demo run paints after every update; the next draw presents that picture.
    bool paintedSinceDraw_ = false;
    DemoState demo_;

    // Threads.
    std::thread loadingThread_;
    // Moves the software cursor between frames; runs from Start until Shutdown.
    std::thread cursorThread_;
    std::atomic<bool> cursorThreadStop_{false};
    // While a playback drives the pointer, the cursor thread shows the recorded position
    // (game coordinates, packed by PackPointer) instead of the system pointer's.
    std::atomic<bool> pointerFromDemo_{false};
    std::atomic<uint64_t> replayedPointer_{0};
    static constexpr uint64_t PackPointer(int x, int y) {
        return uint64_t(uint32_t(x)) << 32 | uint32_t(y);
    }
    void NoteReplayedPointer();
    void RunCursorThread();
    void StopCursorThread();
    bool loadingStarted_ = false;
    std::atomic<bool> loadingFinished_{false};
    bool loadingHandled_ = false;
    std::atomic<bool> shutdownRequested_{false};
    std::thread::id mainThread_;
    uint64_t mainThreadId_ = 0; // the system's number for it, as crash reports give it

    // Flags.
    bool initialized_ = false;
    bool shuttingDown_ = false;
    bool leaveLoop_ = false;
    bool running_ = false;
    int exitStatus_ = 0;
    bool active_ = true;
    bool minimized_ = false;
    bool hasFocus_ = true;
    bool mouseInside_ = false;
    bool debugKeys_ = false;
    bool ctrlDown_ = false;
    bool altDown_ = false;
    bool shiftDown_ = false;
    // True while a key the player pressed during a playback is taken as a developer key:
    // the widgets hold the recording's keys then, so its Shift and Ctrl are the player's.
    bool devKeyFromPlayer_ = false;
    bool customCursors_ = false;
    // HideApp was called; read by the cursor thread.
    std::atomic<bool> hidden_{false};
    bool settingsRead_ = false;
    bool commandLineParsed_ = false;
    bool drawing_ = false; // inside PaintScreen: presenting waits
    bool lastShutdownOrderly_ = true;
    int muteCount_ = 0;
    int autoMuteCount_ = 0;
    int cursorNumber_ = 0;
    Image* cursorImage_ = nullptr;
};

// The running application (set by the constructor, cleared by the destructor).
extern ZurerEzaBase* gApp;

} // namespace Quilo
