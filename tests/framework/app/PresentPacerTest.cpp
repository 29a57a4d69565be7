/*
 * Checks a frame pacer that turns a display's refresh rate into a minimum gap in milliseconds
 * between presents, holds frames that come sooner, and lets the next frame go at once after a
 * reset or a backward clock.
 */
#include "framework/app/PresentPacer.h"

#include <gtest/gtest.h>

namespace Quilo {
namespace {

TEST(PresentPacer, PeriodKeepsTheRateAtOrBelowTheDisplays) {
    // Each period is 1000/rate rounded up, at least 1: 75 Hz gives 13.3, so 14; 144 gives 6.94, so
    // 7; 2000 gives 0.5, so 1; zero or below counts as 60.
    const struct {
        int rate;
        uint32_t period;
    } cases[] = {{0, 17}, {-5, 17}, {60, 17}, {75, 14}, {100, 10}, {144, 7}, {2000, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(PresentPacer::PeriodMs(c.rate), c.period) << c.rate;
        // Rounding up keeps 1000/period at or below the rate.
        EXPECT_LE(1000.0 / PresentPacer::PeriodMs(c.rate), c.rate > 0 ? c.rate : 60) << c.rate;
    }
}

// The game draws every 10 ms (100 updates a second) on a 60 Hz display.
TEST(PresentPacer, DrawsFasterThanTheDisplayAreHeldUntilTheirPeriodEnds) {
    PresentPacer pacer;
    EXPECT_TRUE(pacer.MayPresent(1000, 60)) << "the first frame goes out at once";
    pacer.Presented(1000);
    EXPECT_FALSE(pacer.MayPresent(1010, 60));
    EXPECT_TRUE(pacer.IsPending());
    // Due at 1000 + 17 = 1017, so 7 ms remain at 1010.
    EXPECT_EQ(pacer.MillisecondsUntilDue(1010, 60), 7u);
    EXPECT_FALSE(pacer.MayPresent(1016, 60));
    EXPECT_TRUE(pacer.MayPresent(1017, 60));
    pacer.Presented(1017);
    EXPECT_FALSE(pacer.IsPending());
    // Timed from the present at 1017: due at 1034, 14 ms after 1020.
    EXPECT_EQ(pacer.MillisecondsUntilDue(1020, 60), 14u);
}

TEST(PresentPacer, ANewDisplayAndAWrappedClockLetTheNextFrameGoAtOnce) {
    PresentPacer pacer;
    // Time counts modulo 2^32: 0xFFFFFFF8 to 2 is 10 ms, to 9 is 17.
    pacer.Presented(0xFFFFFFF8u);
    EXPECT_FALSE(pacer.MayPresent(2, 60)) << "10 ms across the wrap is still too soon";
    EXPECT_TRUE(pacer.MayPresent(9, 60));
    pacer.Presented(5000);
    EXPECT_TRUE(pacer.MayPresent(4000, 60)) << "a clock that went back holds nothing";
    pacer.Presented(6000);
    pacer.Forget();
    EXPECT_FALSE(pacer.IsPending());
    EXPECT_TRUE(pacer.MayPresent(6001, 60));
}

} // namespace
} // namespace Quilo
