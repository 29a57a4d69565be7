// CelAnimation: the timing record of an animated cel sheet, owned by its Image and copied
// deeply with it. Compute normalises a freshly filled record; it cannot fail.
#pragma once

#include <vector>

namespace Quilo {

struct CelAnimation {
    static constexpr int kPingPong = 2;

    int animType = 0;
    int frameDelay = 1;
    int numCels = 1;
    std::vector<int> perFrameDelay;
    std::vector<int> frameMap;
    int totalAnimTime = 0;

    // Sets the cel count (numCels, at least 1), expands a ping-pong type into its frame
    // map, applies the optional first and last frame delays (> 0 to apply) and sums the
    // total animation time.
    void Compute(int numCelsIn, int beginDelay = 0, int endDelay = 0);
};

} // namespace Quilo
