// The effects' volume rule: a volume fraction (already multiplied by the sound's base
// volume and the manager's master volume) to the mixer's hundredths of a decibel, on a
// curve that stays audible down to about 0.05 and is silent below -2000.
#pragma once

#include <cmath>

namespace Quilo {

inline int VolumeToHundredthsDb(double volume) {
    constexpr int kSilence = -10000;
    constexpr double kCurve = 2333.0;
    constexpr int kQuietest = -2000;
    if (!(volume > 0.0)) return kSilence;
    const int level = static_cast<int>(std::trunc((std::log10(9.0 * volume + 1.0) - 1.0) * kCurve));
    if (level < kQuietest) return kSilence;
    return level > 0 ? 0 : level;
}

} // namespace Quilo
