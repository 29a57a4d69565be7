// CelAnimation: the timing record of an animated cel sheet, owned by its Image and copied
// deeply with it. Compute normalises a freshly filled record; it cannot fail.
#pragma once

#include <vector>

namespace Quilo {

struct CelAnimation {
    static constexpr int kPingPong = 2; // animType: forward, then back again

    int animType = 0;               // 0 plain (forward, repeated), or kPingPong
    int frameDelay = 1;             // how long each frame shows (at least 1)
    int numCels = 1;                // frames in the animation
    std::vector<int> perFrameDelay; // each frame's own delay (below 1: frameDelay); may be empty
    std::vector<int> frameMap;      // the cel each frame shows; empty: frame n shows cel n
    int totalAnimTime = 0;          // the sum of the frames' delays

    // Sets the cel count (numCels, at least 1), expands a ping-pong type into its frame
    // map, applies the optional first and last frame delays (> 0 to apply) and sums the
    // total animation time.
    void Compute(int numCelsIn, int beginDelay = 0, int endDelay = 0);
};

} // namespace Quilo
