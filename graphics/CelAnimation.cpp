/*
 * Normalises a freshly filled CelAnimation: keeps the cel count and frame delay at least 1,
 * expands ping-pong into a frame map, sizes the per-frame delays to the frame count and sums them
 * into totalAnimTime.
 */
#include "graphics/CelAnimation.h"

#include <cstddef>
#include <numeric>

namespace Quilo {

void CelAnimation::Compute(int numCelsIn, int beginDelay, int endDelay) {
    numCels = numCelsIn > 0 ? numCelsIn : 1;
    if (frameDelay <= 0) frameDelay = 1;

    if (animType == kPingPong && numCels > 1) {
        frameMap.clear();
        for (int i = 0; i < numCels; ++i)
            frameMap.push_back(i);
        // Runs back without repeating the end cels: 4 cels give the frames 0,1,2,3,2,1.
        for (int i = numCels - 2; i >= 1; --i)
            frameMap.push_back(i);
    }
    // A frame map, built or given, sets the frame count and overrides numCelsIn.
    if (!frameMap.empty()) numCels = int(frameMap.size());

    if (beginDelay > 0) {
        if (perFrameDelay.empty()) perFrameDelay.resize(1, 0);
        perFrameDelay[0] = beginDelay;
    }
    if (endDelay > 0) {
        if (perFrameDelay.size() < size_t(numCels)) perFrameDelay.resize(size_t(numCels), 0);
        perFrameDelay[size_t(numCels) - 1] = endDelay;
    }

    if (!perFrameDelay.empty()) {
        // Pads or cuts the delays to one per frame; any delay below 1 takes frameDelay.
        perFrameDelay.resize(size_t(numCels), 0);
        for (int& delay : perFrameDelay)
            if (delay < 1) delay = frameDelay;
        totalAnimTime = std::accumulate(perFrameDelay.begin(), perFrameDelay.end(), 0);
    } else {
        totalAnimTime = numCels * frameDelay;
    }

    if (!frameMap.empty()) frameMap.resize(size_t(numCels));
}

} // namespace Quilo
