// Mixing arithmetic of AudioMixer: decibel volumes and pans to linear gains, the
// interpolation kernel and the output conversion. Internal to the mixer and its tests.
#pragma once

#include <cmath>
#include <cstdint>

namespace Quilo {

// Hundredths of a decibel to a linear gain; -10000 (or below) is exact silence.
inline float VolumeToGain(int hundredthsDb) {
    if (hundredthsDb <= -10000) return 0.0f;
    if (hundredthsDb >= 0) return 1.0f;
    return std::pow(10.0f, static_cast<float>(hundredthsDb) / 2000.0f);
}

// Balance law: the side away from the pan is lowered by |pan| hundredths of a decibel,
// the near side stays at full gain; the extremes silence the far side completely.
inline float PanGainLeft(int pan) {
    return pan > 0 ? VolumeToGain(-pan) : 1.0f;
}
inline float PanGainRight(int pan) {
    return pan < 0 ? VolumeToGain(pan) : 1.0f;
}

// 4-point cubic Hermite (Catmull-Rom) between x1 (t = 0) and x2 (t = 1); exact at t = 0.
// The coefficients depend on the four points only, so a voice computes them once per
// source frame and evaluates them for each output frame between x1 and x2.
struct CubicHermiteCurve {
    float c1, c2, c3, x1;

    static constexpr CubicHermiteCurve Through(float x0, float x1, float x2, float x3) {
        return {0.5f * (x2 - x0), x0 - 2.5f * x1 + 2.0f * x2 - 0.5f * x3,
                0.5f * (x3 - x0) + 1.5f * (x1 - x2), x1};
    }
    constexpr float At(float t) const { return ((c3 * t + c2) * t + c1) * t + x1; }
};

constexpr float CubicHermite(float x0, float x1, float x2, float x3, float t) {
    return CubicHermiteCurve::Through(x0, x1, x2, x3).At(t);
}

// A mixed value (1.0 = full scale) to a clipped 16-bit sample.
constexpr int16_t ToSample16(float v) {
    const float scaled = v * 32768.0f;
    if (scaled >= 32767.0f) return 32767;
    if (scaled <= -32768.0f) return -32768;
    return static_cast<int16_t>(std::lrint(scaled));
}

} // namespace Quilo
