// The loop while it holds the updates (a paused or single-stepped playback, a playback
// dialog, a frozen single step, a fast-forward, time stopped): the window's messages are
// still dispatched, so the key that ends the hold and a close request both arrive.
#include "../../support/ScratchFolder.h"
#include "../TestApp.h"
#include "framework/demo/DemoFile.h"

#include <gtest/gtest.h>

#include <functional>

namespace Quilo {
namespace {

// A quiet demo claiming `length` updates, loaded for playback into `app`; its commands
// (no-ops) last 60000 updates, longer than the holds below can fast-forward.
void PlayQuietDemo(test::TestApp& app, int length) {
    DemoFile demo;
    demo.demoLength = length;
    for (int i = 0; i < 4000; ++i) {
        demo.commands.WriteBits(15, 4);
        demo.commands.WriteBits(0, 1);
        demo.commands.WriteBits(31, 5);
    }
    ASSERT_EQ(SaveDemoFile("hold.dmo", demo), "");
    // Room for the playback dialogs.
    app.width = 640;
    app.height = 480;
    app.demoFileName = "hold.dmo";
    app.playingDemo = true;
    ASSERT_EQ(app.LoadDemo(), "");
}

// Runs loop steps until the application shuts down; false when it has not after `steps`.
bool StepsUntilShutdown(test::TestApp& app, int steps) {
    bool updated = false;
    for (int i = 0; i < steps && !app.IsShuttingDown(); ++i)
        app.LoopStep(updated);
    return app.IsShuttingDown();
}

void Type(test::TestApp& app, char key) {
    app.HandleWindowMessage({MessageType::Char, uint8_t(key), 0});
}

TEST(LoopHold, AHoldingLoopStillDispatchesTheWindowsMessages) {
    struct Case {
        const char* what;
        bool playback;
        bool holdsUpdates;
        std::function<void(test::TestApp&)> hold;
    };
    const Case cases[] = {
        {"paused playback", true, true, [](test::TestApp& app) { Type(app, 'P'); }},
        {"paused, resumed and paused again", true, true,
         [](test::TestApp& app) {
             Type(app, 'P');
             StepsUntilShutdown(app, 50);
             Type(app, 'P');
             StepsUntilShutdown(app, 50);
             Type(app, 'P');
         }},
        {"one update, then paused", true, true,
         [](test::TestApp& app) {
             Type(app, 'N');
             StepsUntilShutdown(app, 50);
             Type(app, 'P');
         }},
        {"jump to time dialog", true, true,
         [](test::TestApp& app) {
             Type(app, 'J');
             EXPECT_TRUE(app.DemoDialogOpen());
         }},
        {"marker list dialog", true, true,
         [](test::TestApp& app) {
             Type(app, 'L');
             EXPECT_TRUE(app.DemoDialogOpen());
         }},
        // However long the demo claims to be, fast-forwarding to its end.
        {"fast-forward", true, false,
         [](test::TestApp& app) {
             // Time passes while it runs, as on a real clock.
             app.onUpdate = [&app] { app.clock.Advance(1); };
             Type(app, '0');
         }},
        {"frozen single step", false, true, [](test::TestApp& app) { app.singleStepMode = 1; }},
        {"time stopped", false, true, [](test::TestApp& app) { app.updateMultiplier = 0.0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::ScratchFolder folder;
        test::TestApp app;
        if (c.playback) PlayQuietDemo(app, 0x7FFFFFFF);
        app.clock.Advance(50);
        ASSERT_FALSE(StepsUntilShutdown(app, 50));
        c.hold(app);
        // The hold has set in before the close request arrives.
        ASSERT_FALSE(StepsUntilShutdown(app, 50));
        const int updatesHeld = app.updateCount;
        app.HandleWindowMessage({MessageType::Close, 0, 0});
        EXPECT_TRUE(StepsUntilShutdown(app, 20));
        if (c.holdsUpdates) {
            EXPECT_EQ(app.updateCount, updatesHeld) << "the hold let updates run";
        }
    }
}

TEST(LoopHold, PausingTwiceResumesThePlayback) {
    testing::ScratchFolder folder;
    test::TestApp app;
    PlayQuietDemo(app, 0x7FFFFFFF);
    bool updated = false;
    Type(app, 'P');
    for (int i = 0; i < 100; ++i)
        app.LoopStep(updated);
    const int paused = app.updateCount;
    Type(app, 'P');
    app.clock.Advance(100);
    for (int i = 0; i < 100; ++i)
        app.LoopStep(updated);
    EXPECT_GT(app.updateCount, paused);
}

} // namespace
} // namespace Quilo
