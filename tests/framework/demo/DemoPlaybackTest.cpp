// A run recorded through the application's message queue and played back: the widgets
// get the same input at the same updates, the settings come from the demo and the store
// is left alone, and the playback ends where the recording was closed.
#include "../../support/ScratchFolder.h"
#include "../RecordingWidget.h"
#include "../TestApp.h"
#include "framework/demo/DemoDialogs.h"
#include "framework/demo/DemoFile.h"
#include "framework/demo/DemoPlayer.h"
#include "framework/demo/DemoRecorder.h"
#include "framework/devtools/FpsDisplay.h"
#include "graphics/Font.h"
#include "graphics/FontText.h"
#include "platform/RegularFile.h"
#include "platform/VirtualKeys.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <vector>

namespace Quilo {
namespace {

using test::RecordingWidget;
using test::TestApp;

// The recording as a kill would leave it, read while its writer still holds it: opened
// as the game opens a file named from outside, sharing it with its writer (on Windows a
// plain open asks to be the only writer, which the recorder already is).
void CopyUnfinishedRecording(const std::string& from, const std::string& to) {
    std::FILE* in = OpenRegularFile(from);
    ASSERT_NE(in, nullptr) << "could not read " << from;
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    char chunk[4096];
    for (size_t got = 0; (got = std::fread(chunk, 1, sizeof chunk, in)) > 0;)
        out.write(chunk, std::streamsize(got));
    std::fclose(in);
    ASSERT_TRUE(out) << "could not write " << to;
}

// One run of a TestApp with a logging widget; `script` runs at the start of an update.
struct DemoRun {
    explicit DemoRun(const std::string& file) {
        app.demoFileName = file;
        app.registryKey = "Test\\Demo";
        app.GetWidgetManager().AddChild(&widget);
        app.GetWidgetManager().SetFocus(&widget);
        app.onUpdate = [this] {
            log.push_back("update " + std::to_string(app.updateCount));
            if (const auto due = script.find(app.updateCount); due != script.end()) due->second();
        };
    }
    ~DemoRun() { app.GetWidgetManager().RemoveChild(&widget); }

    void Send(MessageType type, uint64_t wParam = 0, int64_t lParam = 0) {
        app.HandleWindowMessage({type, wParam, lParam});
    }

    TestApp app;
    std::vector<std::string> log;
    RecordingWidget widget{"w", log, {0, 0, 8, 8}};
    std::map<int, std::function<void()>> script;
};

TEST(DemoPlayback, RepeatsTheRecordedRunUpdateForUpdate) {
    testing::ScratchFolder folder;
    const std::string file = (folder.Root() / "run.dmo").string();
    int32_t volumeSeen = 0;
    std::vector<std::string> recordedLog;
    int recordedUpdates = 0;
    {
        DemoRun recording(file);
        recording.app.Settings().WriteInt("MusicVolume", 50);
        recording.app.recordingDemo = true;
        recording.app.StartDemoRecording();
        auto& r = recording;
        r.script[3] = [&] {
            r.Send(MessageType::MouseMove, 0, PackPoint(2, 3));
            r.Send(MessageType::LeftButtonDown, 0, PackPoint(2, 3));
        };
        r.script[4] = [&] { r.Send(MessageType::LeftButtonUp, 0, PackPoint(7, 1)); };
        r.script[10] = [&] {
            r.app.SettingsReadInt("MusicVolume", volumeSeen);
            r.app.SettingsWriteInt("Written", 7);
        };
        r.script[30] = [&] {
            r.Send(MessageType::KeyDown, 'A');
            r.Send(MessageType::Char, 'a');
            r.Send(MessageType::MouseWheel, PackWheel(-240));
        };
        // A quiet stretch longer than one command's delta, then the window is closed.
        r.script[75] = [&] { r.Send(MessageType::Close); };
        r.app.Start();
        EXPECT_EQ(volumeSeen, 50);
        ASSERT_TRUE(r.app.SaveDemo());
        recordedLog = r.log;
        recordedUpdates = r.app.updateCount;
    }

    DemoRun playback(file);
    playback.app.Settings().WriteInt("MusicVolume", 90);
    playback.app.playingDemo = true;
    ASSERT_EQ(playback.app.LoadDemo(), "");
    EXPECT_EQ(playback.app.DemoLength(), recordedUpdates);
    auto& p = playback;
    // The player's own input and settings play no part.
    p.script[3] = [&] { p.Send(MessageType::KeyDown, 'Z'); };
    p.script[10] = [&] {
        p.app.SettingsReadInt("MusicVolume", volumeSeen);
        EXPECT_TRUE(p.app.SettingsWriteInt("Written", 7));
    };
    p.app.Start();
    EXPECT_EQ(volumeSeen, 50);
    EXPECT_FALSE(p.app.Settings().ReadInt("Written"));
    EXPECT_EQ(p.app.updateCount, recordedUpdates);
    EXPECT_EQ(p.log, recordedLog);
    EXPECT_NE(std::find(recordedLog.begin(), recordedLog.end(), "w:char a"), recordedLog.end());
}

// A recording that a crash or a kill cut short plays to where its commands and its last
// update run out; there it says so once, hands the game to the player at normal speed, or
// with --fast-forward ends the program. A closed recording, whether the window was closed
// or the game quit by itself after the last input, ends as it did.
TEST(DemoPlayback, ARecordingCutShortHandsTheGameOverWhereItRunsOut) {
    testing::ScratchFolder folder;
    const auto record = [&](const std::string& file, bool gameQuits) {
        DemoRun recording(file);
        recording.app.recordingDemo = true;
        recording.app.StartDemoRecording();
        auto& r = recording;
        r.script[3] = [&] { r.Send(MessageType::MouseMove, 0, PackPoint(2, 3)); };
        r.script[30] = [&] {
            r.Send(MessageType::KeyDown, 'A');
            r.Send(MessageType::Char, 'a');
        };
        // The file as a kill at update 40 leaves it.
        r.script[40] = [&] {
            CopyUnfinishedRecording(file + ".recording", "cut.dmo");
        };
        r.script[75] = [&] {
            if (gameQuits)
                r.app.Shutdown();
            else
                r.Send(MessageType::Close);
        };
        r.app.Start();
        EXPECT_TRUE(r.app.SaveDemo());
        return r.log;
    };
    const std::vector<std::string> closedLog = record("closed.dmo", false);
    const std::vector<std::string> quitLog = record("quit.dmo", true);

    const struct {
        const char* file;
        bool fastForward;
        const std::vector<std::string>& recorded;
        bool cut;
    } cases[] = {
        {"cut.dmo", false, closedLog, true},     {"cut.dmo", true, closedLog, true},
        {"closed.dmo", false, closedLog, false}, {"closed.dmo", true, closedLog, false},
        {"quit.dmo", false, quitLog, false},     {"quit.dmo", true, quitLog, false},
    };
    for (const auto& c : cases) {
        const std::string what = std::string(c.file) + (c.fastForward ? " --fast-forward" : "");
        DemoRun playback(c.file);
        TestApp& app = playback.app;
        app.playingDemo = true;
        if (c.fastForward) app.ApplyCommandLineOption("--fast-forward", "");
        ASSERT_EQ(app.LoadDemo(), "") << what;
        const int length = app.DemoLength();
        // The watcher sped the playback up; once the game is the player's, it takes the
        // player's keys, and the player ends the run.
        app.updateMultiplier = 2.0;
        auto& p = playback;
        p.script[length + 5] = [&] { p.Send(MessageType::KeyDown, 'Q'); };
        p.script[length + 20] = [&] { app.Shutdown(); };
        // The game's own quit comes again where it came in the recording.
        if (&c.recorded == &quitLog) p.script[75] = [&] { app.Shutdown(); };
        ::testing::internal::CaptureStderr();
        app.Start();
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(app.ExitStatus(), 0) << what;
        EXPECT_EQ(app.DemoHandedOver(), c.cut) << what;
        const auto saidCut = said.find("cut short");
        EXPECT_EQ(saidCut != std::string::npos, c.cut) << what << ": " << said;
        if (c.cut) {
            EXPECT_EQ(said.find("cut short", saidCut + 1), std::string::npos) << "once: " << said;
        }
        // Update for update the recording's run, up to where the recording ends.
        const auto upTo =
            std::find(p.log.begin(), p.log.end(), "update " + std::to_string(length + 1));
        EXPECT_TRUE(std::equal(p.log.begin(), upTo, c.recorded.begin(),
                               c.recorded.begin() + (upTo - p.log.begin())))
            << what;
        const bool playerKeyTaken =
            std::find(p.log.begin(), p.log.end(), "w:keydown 81") != p.log.end();
        if (!c.cut) {
            EXPECT_EQ(p.log, c.recorded) << what;
        } else if (c.fastForward) {
            EXPECT_EQ(app.updateCount, length) << what << ": nothing is left to play";
        } else {
            EXPECT_EQ(app.updateCount, length + 20) << what;
            EXPECT_TRUE(playerKeyTaken) << what;
            EXPECT_EQ(app.updateMultiplier, 1.0) << what;
            EXPECT_NE(app.PlaybackNoteText().find("The recording ends here"), std::string::npos)
                << what;
        }
    }
}

// While recording, F9 and AddDemoMarker drop markers into the demo's marker block, named
// by their time unless given a name, and kept in a recording killed on the way; the run
// itself records exactly as it would without them.
TEST(DemoPlayback, MarkersDroppedWhileRecordingAreSavedAndChangeNothingElse) {
    testing::ScratchFolder folder;
    const auto record = [&](const std::string& file, bool withMarkers) {
        DemoRun recording(file);
        recording.app.recordingDemo = true;
        recording.app.StartDemoRecording();
        auto& r = recording;
        r.script[30] = [&] { r.Send(MessageType::KeyDown, 'A'); };
        r.script[6100] = [&] {
            if (!withMarkers) return;
            r.Send(MessageType::KeyDown, ZurerEzaBase::kDemoMarkerKey);
            r.Send(MessageType::KeyUp, ZurerEzaBase::kDemoMarkerKey);
        };
        r.script[6200] = [&] {
            if (withMarkers) {
                EXPECT_TRUE(r.app.AddDemoMarker());
            }
        };
        r.script[6250] = [&] {
            if (withMarkers) CopyUnfinishedRecording(file + ".recording", "killed.dmo");
        };
        r.script[6300] = [&] {
            if (withMarkers) {
                EXPECT_TRUE(r.app.AddDemoMarker("boss"));
            }
            r.Send(MessageType::KeyUp, 'A');
        };
        r.script[6400] = [&] { r.Send(MessageType::Close); };
        r.app.Start();
        EXPECT_TRUE(r.app.SaveDemo());
        EXPECT_FALSE(r.app.AddDemoMarker()) << "only while recording";
        return r.log;
    };
    const std::vector<std::string> plainLog = record("plain.dmo", false);
    const std::vector<std::string> markedLog = record("marked.dmo", true);
    EXPECT_EQ(markedLog, plainLog) << "the game saw no marker";

    DemoFile plain;
    DemoFile marked;
    DemoFile killed;
    ASSERT_EQ(LoadDemoFile("plain.dmo", "", plain), "");
    ASSERT_EQ(LoadDemoFile("marked.dmo", "", marked), "");
    ASSERT_EQ(LoadDemoFile("killed.dmo", "", killed), "");
    const std::vector<DemoMarker> markers = {
        {"Marker 1 at 1:01", 6100}, {"Marker 2 at 1:02", 6200}, {"boss", 6300}};
    EXPECT_EQ(marked.markers, markers);
    EXPECT_EQ(killed.markers, std::vector<DemoMarker>(markers.begin(), markers.begin() + 2));
    EXPECT_TRUE(plain.markers.empty());
    EXPECT_EQ(marked.demoLength, plain.demoLength);
    // The same commands; the loading thread's end (and so the no-ops bridging to it) comes
    // when it comes.
    const auto inputs = [](const Buffer& stream) {
        std::vector<std::string> listed;
        DemoPlayer player(stream);
        while (const auto command = player.Take()) {
            if (command->Is(false, DemoCommandId::LoadingFinished) ||
                command->Is(false, DemoCommandId::NoOp))
                continue;
            listed.push_back(std::to_string(command->updateCount) + " " +
                             std::to_string(int(command->id)) + " " +
                             std::to_string(command->first));
        }
        return listed;
    };
    EXPECT_EQ(inputs(marked.commands), inputs(plain.commands));
    EXPECT_FALSE(inputs(plain.commands).empty());
}

} // namespace
} // namespace Quilo

namespace Quilo {
namespace {

// A recording of `length` updates in which nothing happened: the recorder bridges the
// quiet with no-ops up to its last command.
Buffer QuietStream(int length) {
    DemoRecorder recorder;
    recorder.Simple(0, DemoCommandId::NoOp);
    recorder.Simple(length, DemoCommandId::NoOp);
    return recorder.Stream();
}

// A demo of `length` updates with no input, saved as `name`; "" or why it was not saved.
std::string SaveQuietDemo(const std::string& name, int length) {
    DemoFile demo;
    demo.demoLength = length;
    demo.commands = QuietStream(length);
    return SaveDemoFile(name, demo);
}

TEST(DemoPlayback, NumberKeysJumpForwardOnlyAndSilenceToggles) {
    testing::ScratchFolder folder;
    ASSERT_EQ(SaveQuietDemo("keys.dmo", 5000), ""); // 50 seconds
    test::TestApp app;
    app.demoFileName = "keys.dmo";
    app.playingDemo = true;
    ASSERT_EQ(app.LoadDemo(), "");
    app.updateCount = 4000; // 10 seconds before the end
    EXPECT_EQ(app.DemoTimeLeftText(), "00:00:10");

    app.DemoPlaybackKey('7'); // 30 seconds before the end: behind us
    EXPECT_EQ(app.DemoJumpTarget(), 2000);
    app.TimedStep(true);
    EXPECT_EQ(app.updateCount, 4000);

    app.DemoPlaybackKey('9'); // 5 seconds before the end: fast-forward there
    app.TimedStep(true);
    EXPECT_EQ(app.updateCount, 4500);
    EXPECT_FALSE(app.IsSilenced()); // the fast-forward's muting is undone

    app.musicVolume = 0.5;
    app.DemoPlaybackKey('S');
    EXPECT_EQ(app.musicVolume, 0.0);
    app.DemoPlaybackKey('s');
    EXPECT_EQ(app.musicVolume, 0.5);
    app.DemoPlaybackKey('+');
    EXPECT_DOUBLE_EQ(app.updateMultiplier, 1.5);
    app.DemoPlaybackKey('=');
    EXPECT_DOUBLE_EQ(app.updateMultiplier, 1.0);
}

// The developer keys a player presses during a playback are read with the player's own Shift
// and Ctrl: the widgets hold the recording's keys, and Shift+F10 read as F10 froze the
// playback for good.
TEST(DemoPlayback, DeveloperKeysDuringAPlaybackTakeThePlayersModifiers) {
    testing::ScratchFolder folder;
    ASSERT_EQ(SaveQuietDemo("keys.dmo", 5000), "");
    test::TestApp app;
    app.demoFileName = "keys.dmo";
    app.playingDemo = true;
    ASSERT_EQ(app.LoadDemo(), "");
    // Held keys go down in order and come up the other way round.
    const auto press = [&app](std::vector<int> keys) {
        for (const int key : keys)
            app.HandleWindowMessage({MessageType::KeyDown, uint64_t(key), 0});
        for (auto key = keys.rbegin(); key != keys.rend(); ++key)
            app.HandleWindowMessage({MessageType::KeyUp, uint64_t(*key), 0});
    };
    constexpr int kVkF10 = kVkF1 + 9;
    press({kVkF10});
    EXPECT_EQ(app.singleStepMode, 1) << "F10: one update, then frozen";
    press({kVkShift, kVkF10});
    EXPECT_EQ(app.singleStepMode, 0) << "Shift+F10: run on";
    press({kVkControl, kVkF10});
    EXPECT_DOUBLE_EQ(app.updateMultiplier, 0.25) << "Ctrl+F10: quarter speed";
    EXPECT_EQ(app.singleStepMode, 0);
    press({kVkControl, kVkF10});
    EXPECT_DOUBLE_EQ(app.updateMultiplier, 1.0) << "Ctrl+F10 again: full speed";
}

// However often a speed key is pressed, the game runs on: faster with "+" (not stopped
// dead by a speed too large to count draws by), slower with "-" with the loop asleep in
// between (not spinning on a wait too long to count), and "=" brings it back at once.
TEST(DemoPlayback, SpeedKeysPressedOnAndOnKeepTheGameRunningAndTheLoopAsleep) {
    const struct {
        char key;
        bool faster;
    } cases[] = {{'+', true}, {'-', false}};
    for (const auto& c : cases) {
        TestApp app;
        app.FinishLoading();
        for (int press = 0; press < 48; ++press)
            app.DemoPlaybackKey(c.key);
        const int updatesBefore = app.updateCount;
        const uint64_t sleptBefore = app.clock.SleptMs();
        const uint32_t end = app.clock.Ticks() + 2000;
        bool updated = false;
        // Each step takes a millisecond of work; two seconds pass.
        for (int step = 0; step < 100000 && int32_t(app.clock.Ticks() - end) < 0; ++step) {
            app.LoopStep(updated);
            app.clock.Advance(1);
        }
        const int updates = app.updateCount - updatesBefore;
        if (c.faster) {
            EXPECT_GT(updates, 400) << "more than twice the normal 200 updates";
        } else {
            EXPECT_GE(updates, 1);
            EXPECT_LE(updates, 20);
            EXPECT_GT(app.clock.SleptMs() - sleptBefore, 1000u) << "the held loop sleeps";
        }
        app.DemoPlaybackKey('=');
        EXPECT_EQ(app.updateMultiplier, 1.0);
    }
}

TEST(DemoPlayback, FastForwardEndsWhereTheFileRunsOutWhateverItsHeaderClaims) {
    testing::ScratchFolder folder;
    // A killed or forged recording: the header claims the longest run there is, the
    // commands end at update 30 without a close.
    DemoRecorder recorder;
    recorder.Key(5, true, 'A');
    recorder.Key(30, false, 'A');
    DemoFile demo;
    demo.demoLength = INT32_MAX;
    demo.commands = recorder.Stream();
    ASSERT_EQ(SaveDemoFile("claims.dmo", demo), "");
    DemoRun playback("claims.dmo");
    TestApp& app = playback.app;
    app.playingDemo = true;
    ASSERT_EQ(app.LoadDemo(), "");
    // Time passes with the updates: past the file's end the game runs on live at its
    // pace, and a fast-forward shows a picture a second.
    app.onUpdate = [&] { app.clock.Advance(uint32_t(app.frameTimeMs)); };

    int stopAt = 200;
    for (const char key : {'0', 'M', '9'}) {
        app.DemoPlaybackKey(key);
        for (int step = 0; step < 2000 && app.updateCount < stopAt; ++step) {
            bool updated = false;
            app.LoopStep(updated);
        }
        stopAt += 200;
        EXPECT_LE(app.DemoJumpTarget(), app.updateCount) << key;
        EXPECT_FALSE(app.IsSilenced()) << key; // no fast-forward's muting
        EXPECT_EQ(app.DemoTimeLeftText(), "00:00:00") << key;
    }
    EXPECT_NE(std::find(playback.log.begin(), playback.log.end(), "w:keyup 65"),
              playback.log.end());
}

TEST(DemoPlayback, TheTimeLeftAndTheMarkerLinesCountHoursMinutesAndSeconds) {
    testing::ScratchFolder folder;
    DemoFile demo;
    demo.commands = QuietStream(20);
    TestApp app;
    app.demoFileName = "long.dmo";
    app.playingDemo = true;
    struct Case {
        int updatesLeft;
        const char* text;
    };
    const Case cases[] = {
        {6000, "00:01:00"},
        {(59 * 60 + 59) * 100 + 99, "00:59:59"},
        {(3 * 3600 + 25 * 60 + 7) * 100, "03:25:07"},
        {INT32_MAX - 10, "5965:13:56"}, // the longest run a header may claim
    };
    for (const Case& c : cases) {
        demo.demoLength = c.updatesLeft + 10;
        ASSERT_EQ(SaveDemoFile("long.dmo", demo), "");
        ASSERT_EQ(app.LoadDemo(), "");
        app.updateCount = 10; // the commands still run
        EXPECT_EQ(app.DemoTimeLeftText(), c.text) << c.updatesLeft;
        EXPECT_EQ(MarkerLine({"m", 10}, demo.demoLength, app.frameTimeMs),
                  std::string("m (") + c.text + ")");
    }
    // The keys that jump back from the end take the longest length without overflowing.
    app.DemoPlaybackKey('4');
    EXPECT_EQ(app.DemoJumpTarget(), INT32_MAX - 120000 / app.frameTimeMs);
}

} // namespace
} // namespace Quilo

namespace Quilo {
namespace {

// A playback of a quiet demo 200 seconds long, at `at` updates, on a 640 x 480 game
// area so that the dialogs have room.
struct DialogPlayback {
    explicit DialogPlayback(int at, std::vector<DemoMarker> markers = {}) {
        DemoFile demo;
        demo.demoLength = 20000;
        demo.markers = std::move(markers);
        demo.commands = QuietStream(demo.demoLength);
        EXPECT_EQ(SaveDemoFile("dialogs.dmo", demo), "");
        app.width = 640;
        app.height = 480;
        app.GetWidgetManager().SetPointerMapping({0, 0, 640, 480}, {0, 0, 640, 480});
        app.demoFileName = "dialogs.dmo";
        app.playingDemo = true;
        EXPECT_EQ(app.LoadDemo(), "");
        app.updateCount = at;
    }

    // Through the window procedure and the queue, as the player's input arrives.
    void Send(MessageType type, uint64_t wParam = 0, int64_t lParam = 0) {
        app.HandleWindowMessage({type, wParam, lParam});
        while (app.DispatchDeferredMessage()) {
        }
    }
    void Type(const std::string& text) {
        for (const char ch : text)
            Send(MessageType::Char, uint8_t(ch));
    }
    void ClickAt(int x, int y) {
        Send(MessageType::MouseMove, 0, PackPoint(x, y));
        Send(MessageType::LeftButtonDown, 0, PackPoint(x, y));
        Send(MessageType::LeftButtonUp, 0, PackPoint(x, y));
    }

    testing::ScratchFolder folder;
    test::TestApp app;
};

TEST(DemoDialogs, JumpTimesCountBackFromTheEnd) {
    struct Case {
        const char* text;
        int64_t seconds;
    };
    const Case cases[] = {
        {"1:30", 90}, {"90", 90},   {"1:00:00", 3600}, {"", 0},
        {"abc", 0},   {"2:x", 120}, {" 5", 5},         {"99999999999999999999", 31536000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseJumpTime(c.text), c.seconds) << c.text;
    // 1:30 lands 91 seconds before the end.
    EXPECT_EQ(JumpTargetForTime(20000, 90, 10), 20000 - 9100);
    EXPECT_EQ(MarkerLine({"boss", 12000}, 20000, 10), "boss (00:01:20)");
}

TEST(DemoDialogs, JumpToTimeTakesTheTypedTimeAndHoldsThePlaybackWhileOpen) {
    DialogPlayback playback(1000);
    TestApp& app = playback.app;
    app.Settings().WriteString("DemoJumpTime", "0:10");

    playback.Send(MessageType::Char, 'J');
    ASSERT_TRUE(app.DemoDialogOpen());
    auto* dialog = static_cast<JumpToTimeDialog*>(app.FindDialog(kJumpToTimeDialogId));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->field.Text(), "0:10"); // the key that opened it is not typed in
    EXPECT_TRUE(dialog->field.AllSelected());
    // Held: no update runs while the dialog is open, and playback keys are text now.
    app.TimedStep(true);
    app.TimedStep(true);
    EXPECT_EQ(app.updateCount, 1000);

    playback.Type("1:30");
    EXPECT_EQ(dialog->field.Text(), "1:30");
    playback.Send(MessageType::KeyDown, kVkReturn);
    EXPECT_FALSE(app.DemoDialogOpen());
    EXPECT_EQ(app.Settings().ReadString("DemoJumpTime"), "0:10"); // kept for this run only
    EXPECT_EQ(app.DemoJumpTarget(), 20000 - 9100);
    app.TimedStep(true);
    EXPECT_EQ(app.updateCount, 20000 - 9100); // 91 seconds before the end

    // Cancel keeps the stored time and the target; the field offers the stored time.
    playback.Send(MessageType::Char, 'j');
    dialog = static_cast<JumpToTimeDialog*>(app.FindDialog(kJumpToTimeDialogId));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->field.Text(), "1:30");
    playback.Type("0:05");
    const Rect cancel = dialog->secondButton->GetBounds();
    playback.ClickAt(cancel.x + cancel.width / 2, cancel.y + cancel.height / 2);
    EXPECT_FALSE(app.DemoDialogOpen());
    EXPECT_EQ(app.DemoJumpTarget(), 20000 - 9100);
}

// The player's settings file comes out of a playback byte for byte as it went in, however
// the playback's own boxes were used and however the run ends.
TEST(DemoDialogs, APlaybackLeavesTheSettingsFileAsItWas) {
    DialogPlayback playback(1000);
    TestApp& app = playback.app;
    const std::string path = (playback.folder.Root() / "settings.ini").string();
    const std::string before = "DemoJumpTime=s:0:10\nMusicVolume=i:40\n";
    {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fputs(before.c_str(), file);
        std::fclose(file);
    }
    app.registryKey = "Test\\Demo";
    app.SetSettingsStore(SettingsStore(path));
    app.LoadSettings();
    // The display test's cache ("Test3D") is this machine's: kept in memory only.
    app.Note3DDrawingFailure("the device was lost");

    playback.Send(MessageType::Char, 'J');
    playback.Type("1:30");
    playback.Send(MessageType::KeyDown, kVkReturn);
    EXPECT_EQ(app.DemoJumpTarget(), 20000 - 9100);
    // The next box offers the time typed last.
    playback.Send(MessageType::Char, 'J');
    auto* dialog = static_cast<JumpToTimeDialog*>(app.FindDialog(kJumpToTimeDialogId));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->field.Text(), "1:30");
    playback.Send(MessageType::KeyDown, kVkEscape);
    app.Shutdown();

    std::FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    std::string after(256, '\0');
    after.resize(std::fread(after.data(), 1, after.size(), file));
    std::fclose(file);
    EXPECT_EQ(after, before);
}

TEST(DemoDialogs, MarkerListJumpsToTheChosenMarkerAhead) {
    DialogPlayback playback(1000, {{"start", 500}, {"bridge", 6000}, {"boss", 12000}});
    TestApp& app = playback.app;
    playback.Send(MessageType::Char, 'L');
    auto* dialog = static_cast<MarkerListDialog*>(app.FindDialog(kMarkerListDialogId));
    ASSERT_NE(dialog, nullptr);
    // Only the markers ahead, with their distance from the end.
    ASSERT_EQ(dialog->rows.size(), 2u);
    EXPECT_EQ(dialog->rows[0]->label, "bridge (00:02:20)");
    EXPECT_EQ(dialog->rows[1]->label, "boss (00:01:20)");

    const Rect boss = dialog->rows[1]->GetBounds();
    playback.ClickAt(boss.x + boss.width / 2, boss.y + boss.height / 2);
    EXPECT_FALSE(app.DemoDialogOpen());
    EXPECT_EQ(app.DemoJumpTarget(), 12000);
    app.TimedStep(true);
    EXPECT_EQ(app.updateCount, 12000);

    // Past every marker the list is empty and only Cancel closes it.
    playback.Send(MessageType::Char, 'l');
    dialog = static_cast<MarkerListDialog*>(app.FindDialog(kMarkerListDialogId));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->rows.empty());
    const Rect cancel = dialog->firstButton->GetBounds();
    playback.ClickAt(cancel.x + cancel.width / 2, cancel.y + cancel.height / 2);
    EXPECT_FALSE(app.DemoDialogOpen());
    EXPECT_EQ(app.DemoJumpTarget(), 12000);
}

// Six pixels a character, three for a dot, no kerning: widths the cases can count on.
class CountingFont : public Font {
  public:
    explicit CountingFont(int characterWidth) : characterWidth_(characterWidth) {}
    int StringWidth(const std::string& text) override {
        int width = 0;
        for (size_t at = 0; at < text.size();)
            width += NextCodePoint(text, at) == '.' ? characterWidth_ / 2 : characterWidth_;
        return width;
    }
    std::unique_ptr<Font> Duplicate() const override {
        return std::make_unique<CountingFont>(*this);
    }

  private:
    int characterWidth_;
};

TEST(DemoDialogs, AMarkerNameTooLongForItsRowIsCutAndItsTimeKept) {
    CountingFont font(6);
    const std::string umlauts = "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\xA4\xC3\xB6\xC3\xBC"; // 6 characters
    const struct {
        const char* name;
        std::string text;
        int maxWidth;
        std::string label;
    } cases[] = {
        {"fits", "boss", 100, "boss (1)"},
        {"fits exactly", "boss", 48, "boss (1)"},
        // 6 characters of text and the tail would take 60 px: 4 of them, the cut (9 px) and
        // the tail (24 px) fit in 59.
        {"one pixel short", "bosses", 59, "boss... (1)"},
        {"64 KiB", std::string(65536, 'x'), 120, std::string(14, 'x') + "... (1)"},
        // Whole characters only, never half of a two-byte one.
        {"two-byte characters", umlauts, 50, umlauts.substr(0, 4) + "... (1)"},
        {"no room for the name", "boss", 20, "... (1)"},
    };
    for (const auto& c : cases) {
        const std::string label = FitLabel(font, c.text, " (1)", c.maxWidth);
        EXPECT_EQ(label, c.label) << c.name;
    }
    // A face whose characters have no width still shows no more than one a pixel.
    CountingFont nothingWide(0);
    EXPECT_EQ(FitLabel(nothingWide, std::string(65536, 'x'), "", 100),
              std::string(100, 'x') + "...");
}

TEST(DemoDialogs, TheMarkerListShowsOnlyWhatFitsItsRowsOfLongNames) {
    std::vector<DemoMarker> markers;
    for (int i = 0; i < 16; ++i)
        markers.push_back({std::string(65536, char('a' + i)), 2000 + i});
    DialogPlayback playback(1000, markers);
    playback.Send(MessageType::Char, 'L');
    auto* dialog = static_cast<MarkerListDialog*>(playback.app.FindDialog(kMarkerListDialogId));
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->rows.size(), 16u);
    for (size_t i = 0; i < dialog->rows.size(); ++i) {
        DialogButton& row = *dialog->rows[i];
        ASSERT_NE(row.font, nullptr) << i;
        const std::string time = MarkerRow(markers[i], 20000, playback.app.frameTimeMs).time;
        EXPECT_LT(row.label.size(), 200u) << i;
        EXPECT_EQ(row.label.substr(0, 3), std::string(3, char('a' + i))) << i;
        EXPECT_TRUE(row.label.ends_with("..." + time))
            << i << ": " << row.label.substr(row.label.size() - 20);
        EXPECT_LE(row.font->StringWidth(row.label), row.width) << i;
    }
}

TEST(DemoDialogs, TheFrameRateReadoutShowsThePlaybackTimeLeft) {
    DialogPlayback playback(19000);
    playback.app.ShowFps(true);
    playback.app.DrawIfDirty();
    ASSERT_NE(playback.app.GetFpsDisplay(), nullptr);
    EXPECT_EQ(playback.app.GetFpsDisplay()->DemoTimeLeft(), "00:00:10");
}

} // namespace
} // namespace Quilo

namespace Quilo {
namespace {

// The playback's boxes answer their own keys and buttons however the playback was going
// when they opened: playing, paused or fast-forwarding. The input goes through the window
// procedure and the loop, as the player's does.
TEST(DemoDialogs, EveryBoxTakesItsKeysAndButtonsInEveryPlaybackState) {
    enum class State { Playing, Paused, FastForward };
    enum class Answer { TypeAndReturn, TypeAndOk, Escape, CancelButton };
    const struct {
        State state;
        const char* name;
    } states[] = {{State::Playing, "playing"},
                  {State::Paused, "paused"},
                  {State::FastForward, "fast-forward"}};
    const struct {
        char key;
        Answer answer;
        const char* name;
    } answers[] = {
        {'J', Answer::TypeAndReturn, "J, typed, Return"},
        {'J', Answer::TypeAndOk, "J, typed, Ok"},
        {'J', Answer::Escape, "J, Escape"},
        {'J', Answer::CancelButton, "J, Cancel"},
        {'L', Answer::Escape, "L, Escape"},
        {'L', Answer::CancelButton, "L, Cancel"},
    };
    for (const auto& s : states) {
        for (const auto& a : answers) {
            const std::string what = std::string(s.name) + ": " + a.name;
            DialogPlayback playback(1000, {{"boss", 12000}});
            TestApp& app = playback.app;
            app.FinishLoading();
            // The game's picture, which no update may paint again while the box is open.
            app.screen.Create(640, 480);
            std::fill_n(app.screen.GetPixels(), 640 * 480, 0xFF204060u);
            app.GetWidgetManager().SetScreenImage(&app.screen);
            const std::vector<uint32_t> picture(app.screen.GetPixels(),
                                                app.screen.GetPixels() + 640 * 480);
            // A fast-forward shows a picture a second of the updates' time.
            app.onUpdate = [&] { app.clock.Advance(uint32_t(app.frameTimeMs)); };
            const auto loop = [&](int steps) {
                for (int step = 0; step < steps; ++step) {
                    bool updated = false;
                    app.LoopStep(updated);
                    app.clock.Advance(1);
                }
            };
            const auto send = [&](MessageType type, uint64_t wParam = 0, int64_t lParam = 0) {
                app.HandleWindowMessage({type, wParam, lParam});
                loop(8);
            };
            const auto click = [&](const DialogButton& button) {
                const Rect r = button.GetBounds();
                const int64_t at = PackPoint(r.x + r.width / 2, r.y + r.height / 2);
                send(MessageType::MouseMove, 0, at);
                send(MessageType::LeftButtonDown, 0, at);
                send(MessageType::LeftButtonUp, 0, at);
            };
            if (s.state == State::Paused) send(MessageType::Char, 'P');
            if (s.state == State::FastForward) send(MessageType::Char, 'M');
            send(MessageType::Char, uint64_t(a.key));
            ASSERT_TRUE(app.DemoDialogOpen()) << what;
            const int heldAt = app.updateCount;
            Dialog* dialog =
                app.FindDialog(a.key == 'J' ? kJumpToTimeDialogId : kMarkerListDialogId);
            ASSERT_NE(dialog, nullptr) << what;
            loop(8);
            EXPECT_NE(
                std::vector<uint32_t>(app.screen.GetPixels(), app.screen.GetPixels() + 640 * 480),
                picture)
                << what << ": the box is drawn";
            const bool typed = a.answer == Answer::TypeAndReturn || a.answer == Answer::TypeAndOk;
            if (typed) {
                for (const char ch : std::string("1:30"))
                    send(MessageType::Char, uint8_t(ch));
                EXPECT_EQ(static_cast<JumpToTimeDialog*>(dialog)->field.Text(), "1:30") << what;
            }
            const int drawsBefore = app.drawCount;
            switch (a.answer) {
            case Answer::TypeAndReturn:
                send(MessageType::KeyDown, kVkReturn);
                break;
            case Answer::Escape:
                send(MessageType::KeyDown, kVkEscape);
                break;
            case Answer::TypeAndOk:
                click(*dialog->firstButton);
                break;
            case Answer::CancelButton:
                click(a.key == 'J' ? *dialog->secondButton : *dialog->firstButton);
                break;
            }
            EXPECT_FALSE(app.DemoDialogOpen()) << what;
            loop(8);
            EXPECT_GT(app.drawCount, drawsBefore) << what << ": the screen is shown again";
            EXPECT_EQ(
                std::vector<uint32_t>(app.screen.GetPixels(), app.screen.GetPixels() + 640 * 480),
                picture)
                << what << ": the box has left the picture";
            EXPECT_EQ(app.DemoPaused(), s.state == State::Paused) << what;
            if (typed) {
                EXPECT_EQ(app.DemoJumpTarget(), 20000 - 9100) << what;
            } else if (s.state != State::FastForward) {
                EXPECT_LE(app.DemoJumpTarget(), heldAt) << what;
            }
        }
    }
}

} // namespace
} // namespace Quilo
