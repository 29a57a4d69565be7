/*
 * Tests how the application queues window messages and hands them to widgets. Each test sends
 * messages through HandleWindowMessage, which only queues them. It then drains the queue and
 * checks what the two recording widgets logged, along with the app's capture, focus, window mode,
 * volume and shutdown state. The fixture adds both widgets, focuses the left one and clears the
 * log before each test, and removes them afterwards.
 */
#include "../RecordingWidget.h"
#include "../TestApp.h"
#include "audio/MusicInterface.h"

#include <gtest/gtest.h>

namespace Quilo {
namespace {

using test::RecordingWidget;
using test::TestApp;
using Strings = std::vector<std::string>;

// A silent player that remembers the last volume it was given.
class VolumeProbe : public MusicInterface {
  public:
    // Writes through the reference, so the test can still read the volume after the app takes
    // ownership of the probe.
    explicit VolumeProbe(double& volumeSeen) : seen(volumeSeen) {}
    void SetVolume(double volume) override { seen = volume; }
    double& seen;
};

class MessageDispatchTest : public ::testing::Test {
  protected:
    MessageDispatchTest() {
        app.GetWidgetManager().AddChild(&left);
        app.GetWidgetManager().AddChild(&right);
        app.GetWidgetManager().SetFocus(&left);
        // Adding the children and setting focus may already have logged entries; clearing here
        // gives each test an empty log.
        log.clear();
    }
    // The widgets are declared after app and so are destroyed before it; removing them here keeps
    // the manager from holding pointers to destroyed widgets.
    ~MessageDispatchTest() override {
        app.GetWidgetManager().RemoveChild(&left);
        app.GetWidgetManager().RemoveChild(&right);
    }

    void Send(MessageType type, uint64_t wParam = 0, int64_t lParam = 0) {
        app.HandleWindowMessage({type, wParam, lParam});
    }
    // DispatchDeferredMessage handles one queued message per call and returns false once the queue
    // is empty.
    void DispatchAll() {
        while (app.DispatchDeferredMessage()) {
        }
    }

    TestApp app;
    std::vector<std::string> log;
    // Left covers x 0 to 3 and right covers x 4 to 7, so a point at (6,1) lies over the right
    // widget.
    RecordingWidget left{"left", log, {0, 0, 4, 8}};
    RecordingWidget right{"right", log, {4, 0, 4, 8}};
};

// A run of timers queues as one entry (count 1). A key breaks the run, so the next timer queues
// again (3). Both display notices share one entry (4). Nothing sent after Close is queued (5).
TEST_F(MessageDispatchTest, TimerBurstsCollapseAndNothingFollowsAClose) {
    Send(MessageType::Timer);
    Send(MessageType::Timer);
    Send(MessageType::Timer);
    EXPECT_EQ(app.QueuedMessageCount(), 1u);
    Send(MessageType::KeyDown, 'A');
    Send(MessageType::Timer);
    EXPECT_EQ(app.QueuedMessageCount(), 3u);
    Send(MessageType::DisplayChange);
    Send(MessageType::SysColorChange); // either notice once is enough
    EXPECT_EQ(app.QueuedMessageCount(), 4u);
    Send(MessageType::Close);
    Send(MessageType::KeyDown, 'B');
    Send(MessageType::Timer);
    EXPECT_EQ(app.QueuedMessageCount(), 5u);
    DispatchAll();
    EXPECT_TRUE(app.IsShuttingDown());
}

// A loop step dispatches only the oldest message, leaving two of the three chars queued.
TEST_F(MessageDispatchTest, OneQueuedMessagePerLoopPass) {
    Send(MessageType::Char, 'x');
    Send(MessageType::Char, 'y');
    Send(MessageType::Char, 'z');
    bool updated = false;
    app.LoopStep(updated);
    EXPECT_EQ(app.QueuedMessageCount(), 2u);
    EXPECT_EQ(log, (Strings{"left:char x"}));
}

TEST_F(MessageDispatchTest, WheelStepsTruncateTowardZero) {
    const struct { int delta, steps; } cases[] = {{-119, 0}, {-240, -2}, {120, 1}, {359, 2}};
    for (const auto& c : cases) {
        Send(MessageType::MouseWheel, PackWheel(c.delta));
        DispatchAll();
        EXPECT_EQ(log.back(), "left:wheel " + std::to_string(c.steps)) << c.delta;
    }
}

// Left clicks are 1 and right clicks -1, with double clicks 2 and -2; middle is 3. A double
// click's release still reports 1 or -1.
TEST_F(MessageDispatchTest, MouseButtonsBecomeClickCodes) {
    const struct {
        MessageType type;
        const char* entry;
    } cases[] = {
        {MessageType::LeftButtonDown, "left:press 1 1,2"},
        {MessageType::LeftButtonUp, "left:release 1 1,2"},
        {MessageType::LeftButtonDoubleClick, "left:press 2 1,2"},
        {MessageType::LeftButtonUp, "left:release 1 1,2"},
        {MessageType::RightButtonDown, "left:press -1 1,2"},
        {MessageType::RightButtonUp, "left:release -1 1,2"},
        {MessageType::RightButtonDoubleClick, "left:press -2 1,2"},
        {MessageType::RightButtonUp, "left:release -1 1,2"},
        {MessageType::MiddleButtonDown, "left:press 3 1,2"},
        {MessageType::MiddleButtonUp, "left:release 3 1,2"},
    };
    for (const auto& c : cases) {
        Send(c.type, 0, PackPoint(1, 2));
        DispatchAll();
        EXPECT_EQ(log.back(), c.entry);
    }
}

// The left press captures the left widget, and the capture stays on it while any button is held,
// even when the release happens over the right widget.
TEST_F(MessageDispatchTest, ReleasingLeftWhileRightIsHeldKeepsTheCapture) {
    Send(MessageType::LeftButtonDown, 0, PackPoint(1, 1));
    Send(MessageType::RightButtonDown, 0, PackPoint(1, 1));
    Send(MessageType::LeftButtonUp, 0, PackPoint(6, 1));
    DispatchAll();
    EXPECT_EQ(app.GetWidgetManager().GetCapture(), &left);
    Send(MessageType::RightButtonUp, 0, PackPoint(6, 1));
    DispatchAll();
    EXPECT_EQ(app.GetWidgetManager().GetCapture(), nullptr);
}

// With Alt held, F4 arrives as a system key; it still requests shutdown.
TEST_F(MessageDispatchTest, AltF4ClosesAlthoughSystemKeysAreSwallowed) {
    Send(MessageType::SysKeyDown, kVkMenu);
    Send(MessageType::SysKeyDown, kVkF4);
    DispatchAll();
    EXPECT_TRUE(app.IsShuttingDown());
}

// Alt's down state is cleared so it is not left stuck after the mode switch; only Alt's own
// keydown (code 18) reached the widget.
TEST_F(MessageDispatchTest, AltEnterSwitchesModeAndClearsKeyStates) {
    ASSERT_TRUE(app.isWindowed);
    Send(MessageType::SysKeyDown, kVkMenu);
    Send(MessageType::SysKeyDown, kVkReturn);
    DispatchAll();
    EXPECT_FALSE(app.isWindowed);
    EXPECT_FALSE(app.GetWidgetManager().IsKeyDown(kVkMenu));
    EXPECT_EQ(log, (Strings{"left:keydown 18"})); // the Enter itself reaches nobody

    // With forcedFullscreen set, the same keys leave isWindowed unchanged.
    app.forcedFullscreen = true; // then the mode cannot change
    Send(MessageType::SysKeyDown, kVkMenu);
    Send(MessageType::SysKeyDown, kVkReturn);
    DispatchAll();
    EXPECT_FALSE(app.isWindowed);
}

// Each switch is acknowledged with the menu command's sound (the terminal's bell).
TEST_F(MessageDispatchTest, CtrlAltDTogglesDebugKeysWithTheMenuCommandSound) {
    // Control and Alt stay held, so each D toggles the debug keys: on at the first pass, off at
    // the second, each time writing one bell to stderr.
    Send(MessageType::KeyDown, kVkControl);
    Send(MessageType::SysKeyDown, kVkMenu);
    for (const bool on : {true, false}) {
        ::testing::internal::CaptureStderr();
        Send(MessageType::SysKeyDown, 'D');
        DispatchAll();
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "\a") << on;
        EXPECT_EQ(app.DebugKeysEnabled(), on);
    }
}

// Hidden for a crash report, the application lets the pointer, the clock and activation
// reach nothing; keys still arrive.
TEST_F(MessageDispatchTest, AHiddenApplicationTakesNoPointerTimerOrActivationMessages) {
    app.HideApp();
    EXPECT_TRUE(app.IsHidden());
    Send(MessageType::MouseMove, 0, PackPoint(1, 2));
    Send(MessageType::LeftButtonDown, 0, PackPoint(1, 2));
    Send(MessageType::LeftButtonUp, 0, PackPoint(1, 2));
    Send(MessageType::Char, 'k');
    Send(MessageType::ActivateApp, 0);
    DispatchAll();
    EXPECT_EQ(log, (Strings{"left:char k"}));
    EXPECT_TRUE(app.HasFocus()) << "switching away changes nothing behind a crash report";
}

TEST_F(MessageDispatchTest, LosingFocusMutesAndReleasesInput) {
    double volume = -1.0;
    // Installing the interface applies the current volume, 0.85, at once.
    app.SetMusicInterface(std::make_unique<VolumeProbe>(volume));
    EXPECT_DOUBLE_EQ(volume, 0.85);
    Send(MessageType::KeyDown, 'K');
    Send(MessageType::LeftButtonDown, 0, PackPoint(1, 1));
    // A wParam of 0 deactivates the app: music is muted, the mouse capture is dropped and the held
    // key is released.
    Send(MessageType::ActivateApp, 0);
    DispatchAll();
    EXPECT_FALSE(app.HasFocus());
    EXPECT_TRUE(app.IsSilenced());
    EXPECT_DOUBLE_EQ(volume, 0.0);
    EXPECT_EQ(app.GetWidgetManager().GetCapture(), nullptr);
    EXPECT_FALSE(app.GetWidgetManager().IsKeyDown('K'));

    Send(MessageType::ActivateApp, 1);
    DispatchAll();
    EXPECT_TRUE(app.HasFocus());
    EXPECT_FALSE(app.IsSilenced());
    EXPECT_DOUBLE_EQ(volume, 0.85);
}

TEST_F(MessageDispatchTest, MinimisingMutesAndRestoringRepaints) {
    // The widgets get no update while minimised; restoring unmutes and dirties the widgets so they
    // are redrawn.
    Send(MessageType::Size, uint64_t(SizeKind::Minimized));
    DispatchAll();
    EXPECT_TRUE(app.IsMinimized());
    EXPECT_TRUE(app.IsSilenced());
    app.UpdateOnce(); // minimised: the widgets are not updated
    EXPECT_EQ(app.events, "");
    Send(MessageType::Size, uint64_t(SizeKind::Restored));
    DispatchAll();
    EXPECT_FALSE(app.IsSilenced());
    EXPECT_TRUE(left.IsDirty());
}

} // namespace
} // namespace Quilo
