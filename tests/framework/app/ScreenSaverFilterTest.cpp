/*
 * Checks a filter that gives each window message during a screensaver run a verdict: swallow it,
 * pass it on, or close. Mouse moves are swallowed until the pointer has reached a new place four
 * times; button presses, keys, a close request and losing activation (ActivateApp with 0) close at
 * once, while releases, timers, paints and regained activation pass.
 */
#include "framework/app/ScreenSaverFilter.h"

#include <gtest/gtest.h>

namespace Quilo {
namespace {

using Verdict = ScreenSaverFilter::Verdict;

// The point travels packed in the last field, with the middle field 0.
WindowMessage MoveTo(int x, int y) {
    return {MessageType::MouseMove, 0, PackPoint(x, y)};
}

TEST(ScreenSaverFilter, TheFourthMoveToANewPlaceCloses) {
    ScreenSaverFilter filter;
    // From (10,10): (11,10) is the first new place, (12,10) the second, (12,11) the third, (12,12)
    // the fourth and closes; a repeat of the last place adds nothing.
    filter.SetStartPosition(10, 10);
    EXPECT_EQ(filter.Filter(MoveTo(10, 10)), Verdict::Swallow) << "not moved";
    EXPECT_EQ(filter.Filter(MoveTo(11, 10)), Verdict::Swallow);
    EXPECT_EQ(filter.Filter(MoveTo(11, 10)), Verdict::Swallow) << "same place again";
    EXPECT_EQ(filter.Filter(MoveTo(12, 10)), Verdict::Swallow);
    EXPECT_EQ(filter.Filter(MoveTo(12, 11)), Verdict::Swallow);
    EXPECT_EQ(filter.Filter(MoveTo(12, 12)), Verdict::Close);

    // With no start position the first move only records the place, so 6, 7 and 8 count one to
    // three and 9 closes.
    ScreenSaverFilter unplaced;
    EXPECT_EQ(unplaced.Filter(MoveTo(5, 5)), Verdict::Swallow) << "only takes the place";
    for (int x = 6; x < 9; ++x)
        EXPECT_EQ(unplaced.Filter(MoveTo(x, 5)), Verdict::Swallow);
    EXPECT_EQ(unplaced.Filter(MoveTo(9, 5)), Verdict::Close);
}

TEST(ScreenSaverFilter, PressesLostActivationAndCloseEndTheRun) {
    const struct {
        WindowMessage message;
        Verdict verdict;
    } cases[] = {
        {{MessageType::LeftButtonDown, 0, 0}, Verdict::Close},
        {{MessageType::RightButtonDoubleClick, 0, 0}, Verdict::Close},
        {{MessageType::MiddleButtonDown, 0, 0}, Verdict::Close},
        {{MessageType::KeyDown, 'A', 0}, Verdict::Close},
        {{MessageType::SysKeyDown, 0x12, 0}, Verdict::Close},
        {{MessageType::Close, 0, 0}, Verdict::Close},
        {{MessageType::ActivateApp, 0, 0}, Verdict::Close},
        {{MessageType::ActivateApp, 1, 0}, Verdict::Pass},
        {{MessageType::LeftButtonUp, 0, 0}, Verdict::Pass},
        {{MessageType::Timer, 0, 0}, Verdict::Pass},
        {{MessageType::Paint, 0, 0}, Verdict::Pass},
    };
    // A fresh filter for each case keeps every verdict free of earlier messages.
    for (const auto& c : cases) {
        ScreenSaverFilter filter;
        EXPECT_EQ(filter.Filter(c.message), c.verdict) << uint32_t(c.message.type);
    }
}

} // namespace
} // namespace Quilo
