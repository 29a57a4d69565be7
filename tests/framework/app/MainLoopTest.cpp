#include "../TestApp.h"
#include "platform/Diagnostics.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

namespace Quilo {
namespace {

using test::TestApp;

// Runs loop steps until the loop sleeps (nothing left to do) or `maxSteps` ran.
void RunUntilSleep(TestApp& app, int maxSteps = 1000) {
    const int sleepsBefore = app.sleepCount;
    bool updated = false;
    for (int i = 0; i < maxSteps && app.sleepCount == sleepsBefore; ++i)
        app.LoopStep(updated);
}

void RunFor(TestApp& app, uint32_t ms) {
    const uint32_t end = app.clock.Ticks() + ms;
    app.onUpdate = [&app, end] {
        if (app.clock.Ticks() >= end) app.Shutdown();
    };
    app.MainLoop();
}

TEST(MainLoop, LoadingProgressIsTheShareOfTasksDone) {
    struct LoadingApp : TestApp {
        void LoadingWork() override {
            loadingTasksTotal = 4;
            loadingTasksDone = 1;
            reported = true;
            while (!release)
                std::this_thread::yield();
            loadingTasksDone = 9; // more than announced: still at most 1
        }
        std::atomic<bool> reported{false};
        std::atomic<bool> release{false};
    } app;
    EXPECT_EQ(app.GetLoadingProgress(), 0.0);
    app.StartLoadingThread();
    while (!app.reported)
        std::this_thread::yield();
    EXPECT_EQ(app.GetLoadingProgress(), 0.25);
    app.release = true;
    app.FinishLoading();
    EXPECT_EQ(app.GetLoadingProgress(), 1.0);
}

TEST(MainLoop, RunsOneHundredUpdatesPerSecond) {
    TestApp app;
    RunFor(app, 5000);
    EXPECT_GE(app.updateCount, 499);
    EXPECT_LE(app.updateCount, 501);
    EXPECT_GT(app.sleepCount, 0);
    // Every update dirtied the widget, so every update was drawn.
    EXPECT_GE(app.drawCount, app.updateCount - 1);
}

TEST(MainLoop, QuarterSpeedRunsTwentyFiveUpdatesPerSecond) {
    TestApp app;
    app.updateMultiplier = 0.25;
    RunFor(app, 4000);
    EXPECT_GE(app.updateCount, 99);
    EXPECT_LE(app.updateCount, 101);
}

TEST(MainLoop, StallCatchesUpTwoHundredMillisecondsWithForcedDraws) {
    const struct {
        double multiplier;
        const char* expected;
    } cases[] = {
        // 20 updates of 10 ms, a draw forced after 10 in a row.
        {1.0, "UUUUUUUUUUDUUUUUUUUUUD"},
        // 5 updates of 40 ms, a draw forced after 3 in a row.
        {0.25, "UUUDUUD"},
    };
    for (const auto& c : cases) {
        TestApp app;
        app.updateMultiplier = c.multiplier;
        app.FinishLoading();
        RunUntilSleep(app);
        app.events.clear();
        app.clock.Advance(5000);
        RunUntilSleep(app);
        EXPECT_EQ(app.events, c.expected) << c.multiplier;
    }
}

// A game that acts on a click while it paints (as the board's play pass does) must get
// that paint before the next update can let the click's release through, also while a
// stall has the updates running back to back with their draws skipped.
TEST(MainLoop, AnUpdateThatSawAClickIsPaintedBeforeTheNextUpdate) {
    TestApp app;
    app.FinishLoading();
    RunUntilSleep(app);
    app.events.clear();
    app.HandleWindowMessage({MessageType::LeftButtonDown, 0, PackPoint(2, 2)});
    app.HandleWindowMessage({MessageType::LeftButtonUp, 0, PackPoint(2, 2)});
    app.clock.Advance(5000);
    RunUntilSleep(app);
    EXPECT_EQ(app.events, "UDUUUUUUUUUUDUUUUUUUUUD");
}

TEST(MainLoop, NoForcedDrawsWhileLoadingIsUnhandled) {
    TestApp app;
    app.clock.Advance(5000);
    RunUntilSleep(app);
    EXPECT_EQ(app.events, "UUUUUUUUUUUUUUUUUUUUD");
}

TEST(MainLoop, DropUpdateBacklogForgetsTheStall) {
    TestApp app;
    RunUntilSleep(app);
    app.events.clear();
    app.clock.Advance(5000);
    app.DropUpdateBacklog();
    RunUntilSleep(app);
    EXPECT_EQ(app.events, "");
}

TEST(MainLoop, WidgetDeletedLaterInANestedStepLivesUntilBackAtItsDepth) {
    TestApp app;
    bool victimAlive = true;
    struct Victim : Widget {
        explicit Victim(bool& aliveFlag) : alive(aliveFlag) {}
        ~Victim() override { alive = false; }
        bool& alive;
    };
    bool nested = false;
    bool aliveAfterNestedLoop = false;
    app.onUpdate = [&] {
        if (nested) return;
        nested = true;
        app.DeleteWidgetLater(new Victim(victimAlive));
        app.clock.Advance(10);
        app.RunUntilUpdate(); // a nested loop, as a modal message box would run
        aliveAfterNestedLoop = victimAlive;
    };
    app.clock.Advance(10);
    bool updated = false;
    while (!updated)
        app.LoopStep(updated);
    EXPECT_TRUE(aliveAfterNestedLoop);
    EXPECT_FALSE(victimAlive);
}

TEST(MainLoop, ShutdownFromAnotherThreadWaitsForTheNextTimedStep) {
    TestApp app;
    std::thread([&app] { app.Shutdown(); }).join();
    EXPECT_FALSE(app.IsShuttingDown());
    app.TimedStep(true);
    EXPECT_TRUE(app.IsShuttingDown());
    bool updated = false;
    EXPECT_FALSE(app.LoopStep(updated));
}

TEST(MainLoop, FrozenSingleStepOnlySleeps) {
    TestApp app;
    app.clock.Advance(100);
    app.singleStepMode = 1;
    bool updated = false;
    for (int i = 0; i < 10; ++i)
        app.LoopStep(updated);
    EXPECT_EQ(app.updateCount, 1);
    EXPECT_EQ(app.singleStepMode, 2);
}

// The statistics and the loading time are for a developer who asked for them, with the
// line ends every other line has.
TEST(MainLoop, StartWritesTheRunStatisticsOnlyWhenAsked) {
    for (const bool asked : {false, true}) {
        SetDiagnosticsWanted(asked);
        TestApp app;
        app.onUpdate = [&app] {
            if (app.updateCount == 50) app.Shutdown();
        };
        ::testing::internal::CaptureStderr();
        app.Start();
        const std::string output = ::testing::internal::GetCapturedStderr();
        EXPECT_TRUE(app.LoadingFinished());
        if (!asked) {
            EXPECT_EQ(output, "");
            continue;
        }
        EXPECT_EQ(output.find('\r'), std::string::npos) << output;
        EXPECT_NE(output.find("Resource Loading Time: "), std::string::npos) << output;
        EXPECT_NE(output.find("Seconds       = 0.5\n"), std::string::npos) << output;
        EXPECT_NE(output.find("Update Count  = 50\n"), std::string::npos) << output;
        EXPECT_NE(output.find("Sleep Count   = "), std::string::npos);
        EXPECT_NE(output.find("Draw Count    = "), std::string::npos);
        EXPECT_NE(output.find("Screen Blt    = "), std::string::npos);
        // Frames per second of the run, whatever the draws cost.
        const std::string fps = "Avg FPS       = " + std::to_string(app.drawCount * 2) + "\n";
        EXPECT_GT(app.drawCount, 0);
        EXPECT_NE(output.find(fps), std::string::npos) << output;
    }
    SetDiagnosticsWanted(false);
}

} // namespace
} // namespace Quilo
