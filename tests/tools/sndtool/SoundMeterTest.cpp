#include "SoundMeter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace soundmeter {
namespace {

constexpr int kRate = 44100;

std::vector<float> Sine(double hz, double amplitude, double seconds, double phase = 0.0) {
    std::vector<float> out(std::size_t(seconds * kRate));
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] =
            float(amplitude * std::sin(2.0 * std::numbers::pi * hz * double(i) / kRate + phase));
    return out;
}

std::vector<float> NoiseOf(std::size_t frames, uint32_t seed) {
    std::vector<float> out(frames);
    for (float& s : out) {
        seed = seed * 1664525u + 1013904223u;
        s = float(seed >> 8) / float(1u << 24) - 0.5f;
    }
    return out;
}

Channels Stereo(const std::vector<float>& both) {
    return {both, both, kRate};
}

// Reference points of BS.1770: a 1 kHz sine at -20 dBFS in both channels reads
// -20 LUFS; in one channel 3 dB less. A short sound reads as its padded 400 ms block.
TEST(SoundMeter, LoudnessMatchesTheReferenceTones) {
    const std::vector<float> tone = Sine(997.0, 0.1, 2.0);
    const std::vector<float> silence(tone.size(), 0.0f);
    EXPECT_NEAR(IntegratedLoudness(Stereo(tone)), -20.0, 0.1);
    EXPECT_NEAR(IntegratedLoudness({tone, silence, kRate}), -23.0, 0.1);
    EXPECT_NEAR(MaxMomentaryLoudness(Stereo(tone)), -20.0, 0.1);

    const std::vector<float> blip = Sine(997.0, 0.1, 0.1);
    EXPECT_NEAR(IntegratedLoudness(Stereo(blip)), -20.0 + 10.0 * std::log10(0.1 / 0.4), 0.2);
    EXPECT_TRUE(std::isinf(IntegratedLoudness(Stereo(silence))));
}

TEST(SoundMeter, GatingIgnoresQuietStretches) {
    // Two seconds of tone then eight of near-silence: the gate keeps the tone and the
    // blocks that overlap it.
    std::vector<float> sound = Sine(997.0, 0.1, 2.0);
    const std::vector<float> hush = Sine(997.0, 0.0001, 8.0);
    sound.insert(sound.end(), hush.begin(), hush.end());
    EXPECT_NEAR(IntegratedLoudness(Stereo(sound)), -20.0, 0.5);
}

TEST(SoundMeter, TruePeakSeesBetweenTheSamples) {
    // A quarter of the sample rate at 45 degrees: every sample is at 0.707 of the peak.
    const std::vector<float> tone = Sine(kRate / 4.0, 0.5, 0.5, std::numbers::pi / 4.0);
    EXPECT_NEAR(SamplePeak(Stereo(tone)), 0.5 * std::sqrt(0.5), 1e-3);
    EXPECT_NEAR(TruePeak(Stereo(tone)), 0.5, 0.02);
}

TEST(SoundMeter, DcTailAndPresence) {
    struct Case {
        const char* name;
        std::vector<float> sound;
        double dc, tail, presence;
    };
    std::vector<float> offset(kRate, 0.25f);
    std::vector<float> cut = Sine(440.0, 0.5, 1.0);
    std::vector<float> faded = cut;
    for (std::size_t k = 0; k < 2000; ++k)
        faded[faded.size() - 1 - k] = 0.0f;
    const Case cases[] = {
        {"constant offset", offset, 0.25, 0.25, 0.0},
        {"tone cut off", cut, 0.0, 0.5, 0.0},
        {"tone faded", faded, 0.0, 0.0, 0.0},
        {"2 kHz tone, inside the gentle band edges", Sine(2000.0, 0.5, 1.0), 0.0, 0.5, 0.8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(DcOffset(Stereo(c.sound)), c.dc, 0.01);
        EXPECT_NEAR(TailPeak(Stereo(c.sound)), c.tail, 0.01);
        EXPECT_NEAR(PresenceShare(Stereo(c.sound)), c.presence, 0.1);
    }
}

TEST(SoundMeter, RepeatedShareTellsCopiesFromChange) {
    // Eight seconds of noise twice: every window has its copy. Sixteen different seconds:
    // none has.
    const std::vector<float> half = NoiseOf(8 * kRate, 5);
    std::vector<float> twice = half;
    twice.insert(twice.end(), half.begin(), half.end());
    EXPECT_GT(RepeatedShare(Stereo(twice)), 0.9);
    // Band levels of white noise hardly change, so a changing signal is a tone gliding.
    std::vector<float> glide(16 * kRate);
    double phase = 0.0;
    for (std::size_t i = 0; i < glide.size(); ++i) {
        phase += 2.0 * std::numbers::pi * (80.0 + 0.0012 * double(i)) / kRate;
        glide[i] = float(0.5 * std::sin(phase));
    }
    EXPECT_LT(RepeatedShare(Stereo(glide)), 0.1);
}

} // namespace
} // namespace soundmeter
