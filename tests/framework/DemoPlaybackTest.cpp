// A run recorded through the application's message queue and played back: the widgets
// get the same input at the same updates, the settings come from the demo and the store
// is left alone, and the playback ends where the recording was closed.
#include "../support/ScratchFolder.h"
#include "RecordingWidget.h"
#include "TestApp.h"
#include "framework/DemoFile.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace Quilo {
namespace {

using test::RecordingWidget;
using test::TestApp;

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

} // namespace
} // namespace Quilo

namespace Quilo {
namespace {

TEST(DemoPlayback, NumberKeysJumpForwardOnlyAndSilenceToggles) {
    testing::ScratchFolder folder;
    DemoFile demo;
    demo.demoLength = 5000; // 50 seconds
    demo.commands.WriteBits(0, 4);
    demo.commands.WriteBits(0, 1);
    demo.commands.WriteBits(31, 5); // one no-op
    ASSERT_TRUE(SaveDemoFile("keys.dmo", demo));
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

} // namespace
} // namespace Quilo
