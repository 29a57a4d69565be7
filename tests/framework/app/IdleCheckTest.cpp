#include "framework/app/IdleCheck.h"

#include <gtest/gtest.h>

namespace Quilo {
namespace {

TEST(IdleCheck, ThresholdIsTheTimeoutLessTwoSecondsAndAtLeastOne) {
    const struct {
        int timeoutSeconds;
        uint32_t thresholdMs;
    } cases[] = {{600, 598000}, {60, 58000}, {3, 1000}, {2, 1000}, {1, 1000}};
    for (const auto& c : cases) {
        IdleCheck check([&](IdleInfo& info) {
            info = {true, c.timeoutSeconds, false, 0};
            return true;
        });
        check.Run(1000);
        EXPECT_EQ(check.ThresholdMs(), c.thresholdMs) << c.timeoutSeconds;
    }
}

// A day of the player's: the screensaver starts after 60 s without input.
TEST(IdleCheck, SetAfterTheThresholdClearedByInputOnceTheScreensaverStopped) {
    IdleInfo system{true, 60, false, 0};
    IdleCheck check([&](IdleInfo& info) {
        info = system;
        return true;
    });
    const struct {
        uint32_t now;
        uint32_t idleMs;
        bool running;
        bool idle;
        bool changed;
    } steps[] = {
        {1000, 10000, false, false, false},
        {1500, 59000, false, false, false}, // within a second of the last check: not run
        {2000, 58001, false, true, true},
        {3000, 70000, true, true, false},
        {4000, 100, true, true, false},  // input, but the screensaver still runs
        {5000, 200, false, false, true}, // it stopped: play goes on
        {6000, 58000, false, false, false},
    };
    for (const auto& s : steps) {
        system.idleMs = s.idleMs;
        system.screenSaverRunning = s.running;
        EXPECT_EQ(check.Run(s.now), s.changed) << s.now;
        EXPECT_EQ(check.IsIdle(), s.idle) << s.now;
    }
    // The screensaver is switched off: read again within 10 s, and idle ends.
    system.screenSaverEnabled = false;
    system.idleMs = 100000;
    check.Run(7000);
    EXPECT_TRUE(check.IsIdle()) << "the settings are only read every 10 s";
    EXPECT_TRUE(check.Run(12000));
    EXPECT_FALSE(check.IsIdle());
}

TEST(IdleCheck, StaysOffWhereTheWindowSystemTellsNothing) {
    int asked = 0;
    IdleCheck check([&](IdleInfo&) {
        ++asked;
        return false;
    });
    ::testing::internal::CaptureStderr();
    check.Run(1000);
    check.Run(5000);
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(check.IsAvailable());
    EXPECT_FALSE(check.IsIdle());
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(log, "Idle check off: the window system tells no idle time\n");
}

} // namespace
} // namespace Quilo
