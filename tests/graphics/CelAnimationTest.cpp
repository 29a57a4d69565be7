/*
 * Runs each table case through CelAnimation::Compute on a copy of a prepared animation, then
 * checks the resulting cel count, frame map, per-frame delays and total time.
 */
#include "graphics/CelAnimation.h"

#include <gtest/gtest.h>

namespace Quilo {
namespace {

TEST(CelAnimationCompute, NormalisesCountsDelaysAndFrameMaps) {
    struct Case {
        const char* name;
        CelAnimation start;
        int numCels, beginDelay, endDelay;
        int expectCels;
        std::vector<int> expectMap;
        std::vector<int> expectDelays;
        int expectTotal;
    };
    CelAnimation pingPong;
    pingPong.animType = CelAnimation::kPingPong;
    pingPong.frameDelay = 5;
    CelAnimation zeroDelay;
    zeroDelay.frameDelay = 0;
    CelAnimation withList;
    withList.frameDelay = 3;
    withList.perFrameDelay = {0, 7, -2, 4, 9};
    // Ping-pong of 4 runs back through 2 and 1, giving 6 cels at 5 each, so 30. No cels becomes
    // one cel of 1. With frame delay 0, the middle of 3 cels gets 1 between 10 and 20, so 31. The
    // list is cut to 4, and its 0 and -2 take the frame delay 3: 3 + 7 + 3 + 4 = 17.
    const Case cases[] = {
        {"ping-pong of 4", pingPong, 4, 0, 0, 6, {0, 1, 2, 3, 2, 1}, {}, 30},
        {"no cels", zeroDelay, 0, 0, 0, 1, {}, {}, 1},
        {"begin and end delays", zeroDelay, 3, 10, 20, 3, {}, {10, 1, 20}, 31},
        {"list cut and filled", withList, 4, 0, 0, 4, {}, {3, 7, 3, 4}, 17},
    };
    for (const Case& c : cases) {
        CelAnimation anim = c.start;
        anim.Compute(c.numCels, c.beginDelay, c.endDelay);
        EXPECT_EQ(anim.numCels, c.expectCels) << c.name;
        EXPECT_EQ(anim.frameMap, c.expectMap) << c.name;
        EXPECT_EQ(anim.perFrameDelay, c.expectDelays) << c.name;
        EXPECT_EQ(anim.totalAnimTime, c.expectTotal) << c.name;
    }
}

} // namespace
} // namespace Quilo
