// ZurerEzaBase: demo recording and playback. Recording writes what the dispatcher, the
// update clock, the settings primitives and the display set-up saw; playback feeds the
// same events to the widgets at the same update counts and holds the clock until they
// are delivered.
#include "framework/app/ZurerEzaBase.h"

#include "framework/demo/DemoDialogs.h"
#include "framework/demo/DemoFile.h"
#include "framework/demo/DemoFileNames.h"
#include "framework/demo/DemoPlayer.h"
#include "framework/demo/DemoRecorder.h"
#include "framework/demo/DemoWriter.h"
#include "framework/demo/PlaybackNote.h"

#include "audio/SoundManager.h"
#include "graphics/MemoryImage.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace Quilo {
namespace {

// The jump time is read up to this long from the store (the field takes 500 characters).
constexpr size_t kJumpTimeStoredLimit = 1000;
// More markers than this do not fit the screen; the nearest ones are listed.
constexpr size_t kMaxListedMarkers = 16;
// How long the note that a recording ran out stays over the picture.
constexpr uint32_t kHandOverNoteMs = 6000;

// A run's time at an update as m:ss (h:mm:ss from an hour on).
std::string RunTime(int updates, int frameTimeMs) {
    const int64_t seconds = int64_t(std::max(updates, 0)) * std::max(frameTimeMs, 1) / 1000;
    char text[48];
    if (seconds >= 3600) {
        std::snprintf(text, sizeof text, "%d:%02d:%02d", int(seconds / 3600),
                      int(seconds / 60 % 60), int(seconds % 60));
    } else {
        std::snprintf(text, sizeof text, "%d:%02d", int(seconds / 60), int(seconds % 60));
    }
    return text;
}

} // namespace

ZurerEzaBase::DemoState::DemoState() = default;
ZurerEzaBase::DemoState::~DemoState() = default;

std::string ZurerEzaBase::StartDemoRecording() {
    if (demo_.keepNumbered > 0) {
        demo_.number = NextRecordingNumber(demoPrefix, appDataFolder_);
        demoFileName = appDataFolder_ + NumberedDemoName(demoPrefix, demo_.number);
    }
    demo_.recorder = std::make_unique<DemoRecorder>();
    demo_.writer = std::make_unique<DemoWriter>();
    demo_.saved = false;
    return demo_.writer->Open(demoFileName, RecordingHeader());
}

DemoFile ZurerEzaBase::RecordingHeader() const {
    DemoFile header;
    header.loadTick = loadTick_;
    header.version = productVersion;
    header.markers = demo_.markers;
    return header;
}

void ZurerEzaBase::WriteDemoSoFar() {
    if (!recordingDemo || !demo_.recorder || !demo_.writer) return;
    const std::string error = demo_.writer->Append(demo_.recorder->Stream(), updateCount);
    // Said once: the writer keeps out of the file's way until the end of the run.
    if (!error.empty()) {
        std::fprintf(stderr,
                     "%s: cannot write the recording to %s: %s; it is kept in memory and "
                     "written at the end\n",
                     title.c_str(), demo_.writer->UnfinishedPath().c_str(), error.c_str());
    }
}

bool ZurerEzaBase::AddDemoMarker(const std::string& name) {
    if (!Recorder()) return false;
    const std::string markerName = name.empty()
                                       ? "Marker " + std::to_string(demo_.markers.size() + 1) +
                                             " at " + RunTime(updateCount, frameTimeMs)
                                       : name;
    demo_.markers.push_back({markerName, updateCount});
    if (demo_.writer) demo_.writer->ReplaceHeader(RecordingHeader());
    return true;
}

const std::vector<DemoMarker>& ZurerEzaBase::DemoMarkers() const {
    return demo_.markers;
}

DemoRecorder* ZurerEzaBase::Recorder() {
    return recordingDemo && !shuttingDown_ ? demo_.recorder.get() : nullptr;
}

bool ZurerEzaBase::ReplayingInput() const {
    return playingDemo && demo_.player && !demo_.player->Exhausted();
}

std::string ZurerEzaBase::LoadDemo() {
    DemoFile file;
    std::string error = LoadDemoFile(demoFileName, productVersion, file);
    // A recording that was killed left its file under the unfinished name. A name whose
    // status cannot be read (a link loop, a path too long) names no file either.
    const std::string unfinished = UnfinishedDemoName(demoFileName);
    const auto names = [](const std::string& path) {
        std::error_code unreadable;
        return std::filesystem::exists(path, unreadable);
    };
    if (!error.empty() && !names(demoFileName) && names(unfinished)) {
        error = LoadDemoFile(unfinished, productVersion, file);
        if (error.empty())
            std::fprintf(stderr, "%s: playing the unfinished recording %s\n", title.c_str(),
                         unfinished.c_str());
    }
    if (!error.empty()) return error;
    loadTick_ = file.loadTick;
    demo_.markers = std::move(file.markers);
    demo_.length = file.demoLength;
    demo_.player = std::make_unique<DemoPlayer>(std::move(file.commands));
    return {};
}

bool ZurerEzaBase::SaveDemo() {
    if (!recordingDemo || !demo_.recorder) return false;
    if (!demo_.writer) return demo_.saved;
    const std::string error = demo_.writer->Finish(demo_.recorder->Stream(), updateCount);
    demo_.saved = error.empty();
    // The oldest goes only now: a run that could not keep its own recording loses none.
    if (demo_.saved && demo_.keepNumbered > 0)
        RemoveOldestRecordings(demoPrefix, demo_.keepNumbered, demo_.number, appDataFolder_);
    if (!demo_.saved) {
        const std::string unfinished = demo_.writer->UnfinishedPath();
        std::error_code missing;
        const auto size = std::filesystem::file_size(unfinished, missing);
        const bool kept = !missing && size > 0;
        std::fprintf(stderr, "%s: the demo could not be saved to %s: %s%s\n", title.c_str(),
                     demoFileName.c_str(), error.c_str(),
                     kept ? (" (what was written of it is in " + unfinished + ")").c_str() : "");
    }
    demo_.writer.reset();
    return demo_.saved;
}

void ZurerEzaBase::AbandonDemoRecording() {
    if (demo_.writer) demo_.writer->Abandon();
    demo_.writer.reset();
    recordingDemo = false;
}

void ZurerEzaBase::SaveDemoAfterCrash() {
    // No clearing of old numbered recordings in a crash: the next run that ends does it.
    demo_.keepNumbered = 0;
    if (recordingDemo && demo_.recorder) {
        demo_.recorder->Simple(updateCount, DemoCommandId::NoOp);
        SaveDemo();
    }
    recordingDemo = false;
    playingDemo = false;
}

void ZurerEzaBase::RecordDispatchedMessage(const WindowMessage& message) {
    DemoRecorder* recorder = Recorder();
    if (!recorder) return;
    const int at = updateCount;
    const uint64_t key = message.wParam;
    switch (message.type) {
    case MessageType::KeyDown:
    case MessageType::SysKeyDown:
        recorder->Key(at, true, int(key & 0xFF));
        return;
    case MessageType::KeyUp:
    case MessageType::SysKeyUp:
        recorder->Key(at, false, int(key & 0xFF));
        return;
    case MessageType::Char:
        recorder->Char(at, char(key));
        return;
    case MessageType::Size:
        recorder->Minimize(at, key == uint64_t(SizeKind::Minimized));
        return;
    case MessageType::Close:
        recorder->Simple(at, DemoCommandId::Close);
        return;
    case MessageType::ActivateApp:
        recorder->Activate(at, key != 0);
        return;
    case MessageType::MouseWheel:
        recorder->Wheel(at, WheelDelta(key) / kWheelStep);
        return;
    default:
        break;
    }
    if (!IsMouseMessage(message.type)) return;
    // Positions are kept on the game's own scale, so that a run recorded in a scaled full
    // screen plays back in the window.
    int x = PointX(message.lParam);
    int y = PointY(message.lParam);
    widgetManager_->MapPoint(x, y);
    recorder->MouseAt(at, x, y);
    int code = 0;
    bool down = true;
    switch (message.type) {
    case MessageType::LeftButtonDown:
        code = 1;
        break;
    case MessageType::LeftButtonDoubleClick:
        code = 2;
        break;
    case MessageType::RightButtonDown:
        code = -1;
        break;
    case MessageType::RightButtonDoubleClick:
        code = -2;
        break;
    case MessageType::MiddleButtonDown:
        code = 3;
        break;
    case MessageType::LeftButtonUp:
        code = 1;
        down = false;
        break;
    case MessageType::RightButtonUp:
        code = -1;
        down = false;
        break;
    case MessageType::MiddleButtonUp:
        code = 3;
        down = false;
        break;
    default:
        return;
    }
    recorder->MouseButton(at, down, code);
}

void ZurerEzaBase::RecordDemoEvent(DemoCommandId id) {
    if (DemoRecorder* recorder = Recorder()) recorder->Simple(updateCount, id);
}

void ZurerEzaBase::ReplayDueDemoCommands() {
    if (DemoDialogOpen()) return;
    while (!shuttingDown_ && ReplayingInput() && demo_.player->NextDue() == updateCount) {
        if (const auto command = demo_.player->Take()) PerformDemoCommand(*command);
    }
}

bool ZurerEzaBase::DemoCommandDue() {
    return ReplayingInput() && demo_.player->NextDue() == updateCount;
}

void ZurerEzaBase::HandOverWhereTheRecordingRunsOut() {
    // The recorded run went on quietly up to its last update after its last command: that
    // stretch is still the recording's. A closed recording shuts down at its last update.
    if (!demo_.player || demo_.handedOver || shuttingDown_ || ReplayingInput() ||
        updateCount < demo_.length) {
        return;
    }
    demo_.handedOver = true;
    const std::string at = RunTime(updateCount, frameTimeMs);
    if (demo_.endWithTheRecording) {
        std::fprintf(stderr,
                     "%s: the recording was cut short: it ends at %s without its end; "
                     "nothing is left to play\n",
                     title.c_str(), at.c_str());
        Shutdown();
        return;
    }
    std::fprintf(stderr,
                 "%s: the recording was cut short: it ends at %s without its end; the game "
                 "goes on at normal speed and is yours\n",
                 title.c_str(), at.c_str());
    // Nothing is left to hurry towards or to wait for.
    updateMultiplier = 1.0;
    demo_.runToEnd = false;
    demo_.stepToNext = false;
    demo_.paused = false;
    demo_.jumpTarget = std::min(demo_.jumpTarget, updateCount);
    DropUpdateBacklog();
    // The pointer is the player's from here.
    if (display_) FollowPresentationRect();
    demo_.note =
        std::make_unique<PlaybackNote>("The recording ends here (at " + at + "): the game is yours",
                                       clock_.Ticks() + kHandOverNoteMs);
}

void ZurerEzaBase::DrawPlaybackNote() {
    if (!demo_.note) return;
    if (demo_.note->Over(clock_.Ticks())) {
        demo_.note.reset();
        // The game paints its whole picture again, without the note.
        widgetManager_->InvalidateAll();
        return;
    }
    if (Image* screen = widgetManager_->GetScreenImage()) demo_.note->DrawOnto(*screen, width);
}

std::string ZurerEzaBase::PlaybackNoteText() const {
    return demo_.note ? demo_.note->Text() : "";
}

void ZurerEzaBase::PerformDemoCommand(const DemoCommand& command) {
    WidgetManager& widgets = *widgetManager_;
    if (command.shortForm) {
        if (command.id == DemoCommandId::MouseDelta) {
            demo_.mouseX += command.first;
            demo_.mouseY += command.second;
            widgets.MouseMoved(demo_.mouseX, demo_.mouseY);
            NoteReplayedPointer();
        } else if (command.first != 0) {
            widgets.MousePressed(demo_.mouseX, demo_.mouseY, command.second);
        } else {
            widgets.MouseReleased(demo_.mouseX, demo_.mouseY, command.second);
        }
        return;
    }
    switch (command.id) {
    case DemoCommandId::MouseAt:
        demo_.mouseX = command.first;
        demo_.mouseY = command.second;
        widgets.MouseMoved(demo_.mouseX, demo_.mouseY);
        NoteReplayedPointer();
        break;
    case DemoCommandId::Activate:
        active_ = command.first != 0;
        OnActivationDispatched();
        break;
    case DemoCommandId::Minimize:
        SetMinimized(command.first != 0);
        break;
    case DemoCommandId::KeyDown:
        widgets.KeyPressed(command.first);
        break;
    case DemoCommandId::KeyUp:
        widgets.KeyReleased(command.first);
        break;
    case DemoCommandId::Char:
        widgets.CharTyped(char(command.first));
        break;
    case DemoCommandId::Close:
        userClosedWindow_ = true;
        Shutdown();
        break;
    case DemoCommandId::MouseEnter:
        mouseInside_ = true;
        ApplyCursor();
        break;
    case DemoCommandId::MouseLeave:
        widgets.PointerExited();
        mouseInside_ = false;
        ApplyCursor();
        break;
    case DemoCommandId::LoadingFinished:
        demo_.loadingFinished = true;
        break;
    case DemoCommandId::Wheel:
        widgets.WheelTurned(command.first);
        break;
    case DemoCommandId::DisplayInit:
        isWindowed = command.first != 0;
        break;
    default: // settings results nobody asked for, no-ops
        break;
    }
}

void ZurerEzaBase::NoteReplayedPointer() {
    replayedPointer_.store(PackPointer(demo_.mouseX, demo_.mouseY));
}

void ZurerEzaBase::ReplayDisplayInit() {
    if (!ReplayingInput()) return;
    if (const auto command = demo_.player->TakeIf(false, DemoCommandId::DisplayInit)) {
        isWindowed = command->first != 0;
    }
}

void ZurerEzaBase::DemoPlaybackKey(char ch) {
    // Time before the end that the number keys jump to.
    static constexpr int kJumpBackMs[] = {120000, 90000, 60000, 30000, 10000, 5000};
    switch (ch) {
    // Held within the speeds the loop runs, so that the other key comes back at once.
    case '+':
        updateMultiplier = std::min(updateMultiplier * 1.5, kMaxUpdateMultiplier);
        break;
    case '-':
        updateMultiplier = std::max(updateMultiplier / 1.5, kMinUpdateMultiplier);
        break;
    case '=':
        updateMultiplier = 1.0;
        break;
    case 'P':
    case 'p':
        demo_.paused = !demo_.paused;
        DropUpdateBacklog();
        break;
    case 'N':
    case 'n':
        demo_.jumpTarget = updateCount + 1;
        demo_.stepToNext = true;
        break;
    case 'M':
    case 'm':
        demo_.runToEnd = true;
        break;
    case '0':
        demo_.jumpTarget = demo_.length;
        break;
    case '4':
    case '5':
    case '6':
    case '7':
    case '8':
    case '9':
        demo_.jumpTarget = demo_.length - kJumpBackMs[ch - '4'] / frameTimeMs;
        break;
    case 'J':
    case 'j':
        ShowJumpToTimeDialog();
        break;
    case 'L':
    case 'l':
        ShowMarkerListDialog();
        break;
    case 'S':
    case 's':
        // Silence: a volume that is on is kept and switched off, one that is off comes back.
        if (musicVolume != 0.0) {
            demo_.savedMusicVolume = musicVolume;
            SetMusicLevel(0.0);
        } else {
            SetMusicLevel(demo_.savedMusicVolume);
        }
        if (sfxVolume != 0.0) {
            demo_.savedEffectsVolume = sfxVolume;
            SetEffectsLevel(0.0);
        } else {
            SetEffectsLevel(demo_.savedEffectsVolume);
        }
        break;
    default:
        break;
    }
}

bool ZurerEzaBase::DemoDialogOpen() const {
    return FindDialog(kJumpToTimeDialogId) || FindDialog(kMarkerListDialogId);
}

void ZurerEzaBase::OpenDemoDialog(std::unique_ptr<Dialog> dialog) {
    // The game's picture is painted only by its updates in a playback, and none may run
    // for the box's sake: what the box covers is kept to be put back when it closes.
    if (auto* screen = dynamic_cast<MemoryImage*>(widgetManager_->GetScreenImage())) {
        const uint32_t* pixels = screen->GetPixels();
        demo_.pictureUnderDialog.assign(pixels, pixels + size_t(screen->GetWidth()) *
                                                             size_t(screen->GetHeight()));
    }
    Dialog* shown = AttachDialog(std::move(dialog));
    widgetManager_->SetFocus(shown);
    // The player's pointer is on the window's scale, not the demo's.
    if (display_) FollowPresentationRect();
}

void ZurerEzaBase::CloseDemoDialog(int id) {
    CloseDialog(id);
    // A paused playback runs no update that would paint over the box: the picture it
    // covered comes back at once.
    auto* screen = dynamic_cast<MemoryImage*>(widgetManager_->GetScreenImage());
    if (screen && demo_.pictureUnderDialog.size() ==
                      size_t(screen->GetWidth()) * size_t(screen->GetHeight())) {
        std::copy(demo_.pictureUnderDialog.begin(), demo_.pictureUnderDialog.end(),
                  screen->GetPixels());
        screen->MarkPixelsChanged();
        forceDraw_ = true;
    }
    demo_.pictureUnderDialog.clear();
    DropUpdateBacklog();
    if (display_) FollowPresentationRect();
    // The widgets saw the player's pointer; the run goes on from the recorded one.
    if (ReplayingInput()) widgetManager_->MouseMoved(demo_.mouseX, demo_.mouseY);
}

void ZurerEzaBase::ShowJumpToTimeDialog() {
    // Nothing to jump in once the demo has run out and the game goes on live.
    if (DemoDialogOpen() || !ReplayingInput()) return;
    // The time belongs to whoever watches the demo, not to the recorded run: read from the
    // store, never the demo. A playback writes nothing, so the time typed is kept for this
    // run only.
    std::string text =
        demo_.jumpTime ? *demo_.jumpTime : settings_.ReadString("DemoJumpTime").value_or("");
    text.resize(std::min(text.size(), kJumpTimeStoredLimit));
    auto dialog = std::make_unique<JumpToTimeDialog>(text, [this](bool ok) {
        auto* shown = static_cast<JumpToTimeDialog*>(FindDialog(kJumpToTimeDialogId));
        if (ok && shown) {
            demo_.jumpTime = shown->field.Text();
            demo_.jumpTarget =
                JumpTargetForTime(demo_.length, ParseJumpTime(*demo_.jumpTime), frameTimeMs);
        }
        CloseDemoDialog(kJumpToTimeDialogId);
    });
    TextField& field = dialog->field;
    OpenDemoDialog(std::move(dialog));
    widgetManager_->SetFocus(&field);
}

void ZurerEzaBase::ShowMarkerListDialog() {
    if (DemoDialogOpen() || !ReplayingInput()) return;
    std::vector<MarkerRowText> lines;
    std::vector<int> targets;
    for (const DemoMarker& marker : demo_.markers) {
        if (marker.updateCount <= updateCount || lines.size() == kMaxListedMarkers) continue;
        lines.push_back(MarkerRow(marker, demo_.length, frameTimeMs));
        targets.push_back(marker.updateCount);
    }
    OpenDemoDialog(
        std::make_unique<MarkerListDialog>(lines, [this, targets](std::optional<size_t> chosen) {
            if (chosen) demo_.jumpTarget = targets[*chosen];
            CloseDemoDialog(kMarkerListDialogId);
        }));
}

ZurerEzaBase::FastForward ZurerEzaBase::FastForwardDemo() {
    // An open dialog holds the playback where it is.
    if (DemoDialogOpen()) return FastForward::Off;
    if (!playingDemo) return FastForward::Off;
    // The file's own end is where its commands run out, whatever its header claims:
    // past it the game runs live and there is nothing to hurry towards, except the one
    // update a single step asks for.
    const auto endAtTheFilesEnd = [this] {
        if (ReplayingInput() || demo_.stepToNext) return;
        demo_.runToEnd = false;
        demo_.jumpTarget = std::min(demo_.jumpTarget, updateCount);
    };
    endAtTheFilesEnd();
    // A fast-forward that has just reached its end still has its muting to undo.
    const bool ahead = updateCount < demo_.jumpTarget || demo_.runToEnd;
    if (!ahead && !demo_.fastForwardMuted) return FastForward::Off;
    if (!demo_.fastForwardMuted && !demo_.stepToNext) {
        Mute(true);
        demo_.fastForwardMuted = true;
    }
    // Once per process: the first fast-forward's draw comes a second after it began.
    if (demo_.lastFastDrawTick == 0) demo_.lastFastDrawTick = clock_.Ticks();
    while (!shuttingDown_) {
        endAtTheFilesEnd();
        if (updateCount >= demo_.jumpTarget && !demo_.runToEnd) break;
        DropUpdateBacklog();
        const int before = updateCount;
        TryUpdate();
        RunDeleteLaterList();
        if (updateCount == before) return FastForward::HeldForCommands;
        const uint32_t now = clock_.Ticks();
        if (now - demo_.lastFastDrawTick >= 1000 || demo_.stepToNext) {
            demo_.stepToNext = false;
            demo_.lastFastDrawTick = now;
            DrawIfDirty();
            return FastForward::Ran;
        }
    }
    if (soundManager_) soundManager_->StopAllSounds();
    if (demo_.fastForwardMuted) {
        demo_.fastForwardMuted = false;
        EndSilence(true);
    }
    return FastForward::Off;
}

std::string ZurerEzaBase::DemoTimeLeftText() const {
    // Once the commands have run out the playback is over, whatever the header claimed.
    const int64_t updatesLeft = ReplayingInput() ? int64_t(demo_.length) - updateCount : 0;
    const int64_t ms = std::max<int64_t>(updatesLeft * frameTimeMs, 0);
    const int64_t seconds = ms / 1000;
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", int(seconds / 3600), int(seconds / 60 % 60),
                  int(seconds % 60));
    return text;
}

std::optional<DemoCommand> ZurerEzaBase::TakeDemoSettingsResult(DemoCommandId id) {
    if (!ReplayingInput()) return std::nullopt;
    return demo_.player->TakeIf(false, id);
}

} // namespace Quilo
