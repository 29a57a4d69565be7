#include "sound/Mastering.h"

#include "SoundMeter.h"
#include "sound/VorbisWriter.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace assetgen {
namespace {

// The limiter aims under the decoded ceiling: the encoder adds up to about 1 dB.
constexpr float kTruePeakCeilingDb = -2.0f;
constexpr double kLookAheadSeconds = 0.0015;
constexpr double kReleaseSeconds = 0.08;
constexpr double kEndFadeSeconds = 0.01;
// Silence kept after the fade: the encoder spreads its noise over up to one long block
// (2048 samples) around the last sounds.
constexpr double kEndSilenceSeconds = 0.06;

float DbToGain(float db) {
    return std::pow(10.0f, db / 20.0f);
}

soundmeter::Channels View(const StereoBuffer& sound) {
    return {sound.left, sound.right, kSampleRate};
}

void Scale(StereoBuffer& sound, float gain) {
    for (std::size_t i = 0; i < sound.Frames(); ++i) {
        sound.left[i] *= gain;
        sound.right[i] *= gain;
    }
}

// Fourth-order high pass at 20 Hz. A loop runs through the filters once to settle them
// on its end, so its start is filtered as it follows the end when played.
void RemoveLowEnd(StereoBuffer& sound, bool looped) {
    for (std::vector<float>* channel : {&sound.left, &sound.right}) {
        StateVariableFilter stages[2];
        for (StateVariableFilter& stage : stages)
            stage.Tune(20.0f, 0.0f);
        auto run = [&](bool keep) {
            for (float& sample : *channel) {
                const float out = stages[1].Process(stages[0].Process(sample, FilterMode::Highpass),
                                                    FilterMode::Highpass);
                if (keep) sample = out;
            }
        };
        if (looped) run(false);
        run(true);
    }
}

// Smallest value of `values` in [i, i + width] for every i (circular when looped, else
// the window stops at the end).
std::vector<float> LookAheadMinimum(const std::vector<float>& values, std::size_t width,
                                    bool looped) {
    const std::size_t n = values.size();
    std::vector<float> out(n);
    std::deque<std::size_t> candidates; // indexes into the extended sequence, rising values
    const std::size_t extended = looped ? n + width : n;
    std::size_t next = 0;
    for (std::size_t i = 0; i < n; ++i) {
        for (; next < extended && next <= i + width; ++next) {
            while (!candidates.empty() && values[candidates.back() % n] >= values[next % n])
                candidates.pop_back();
            candidates.push_back(next);
        }
        while (candidates.front() < i)
            candidates.pop_front();
        out[i] = values[candidates.front() % n];
    }
    return out;
}

// Look-ahead limiter on the true peak: the gain needed at each frame is taken early by
// the look-ahead minimum, recovers slowly, and is smoothed by a moving average as long
// as the look-ahead, which keeps it below what every frame in reach needs.
void LimitTruePeak(StereoBuffer& sound, bool looped) {
    const std::size_t n = sound.Frames();
    if (n == 0) return;
    const float ceiling = DbToGain(kTruePeakCeilingDb);
    std::vector<float> needed(n);
    soundmeter::TruePeakPerFrame(View(sound), looped, needed);
    bool any = false;
    for (float& gain : needed) {
        gain = gain > ceiling ? ceiling / gain : 1.0f;
        any = any || gain < 1.0f;
    }
    if (!any) return;
    const std::size_t lookAhead = FramesFor(kLookAheadSeconds);
    const std::vector<float> early = LookAheadMinimum(needed, lookAhead, looped);

    const float recovery = float(1.0 - std::exp(-1.0 / (kReleaseSeconds * kSampleRate)));
    std::vector<float> held(n);
    float level = 1.0f;
    for (int pass = looped ? 2 : 1; pass > 0; --pass)
        for (std::size_t i = 0; i < n; ++i) {
            level = std::min(early[i], level + (1.0f - level) * recovery);
            held[i] = level;
        }

    // Moving average of the lookAhead + 1 values ending at each frame.
    double sum = 0.0;
    auto at = [&](std::ptrdiff_t i) {
        if (i >= 0) return held[std::size_t(i)];
        return looped ? held[std::size_t(i + std::ptrdiff_t(n))] : 1.0f;
    };
    for (std::size_t k = 0; k <= lookAhead; ++k)
        sum += at(-std::ptrdiff_t(k));
    for (std::size_t i = 0; i < n; ++i) {
        const float gain = float(sum / double(lookAhead + 1));
        sound.left[i] *= gain;
        sound.right[i] *= gain;
        if (i + 1 < n) sum += held[i + 1] - at(std::ptrdiff_t(i) - std::ptrdiff_t(lookAhead));
    }
}

// Drops the silence at the end of an effect, fades its last 10 ms so nothing is cut while
// it still sounds, and leaves a short silence for the encoder.
void EndInSilence(StereoBuffer& sound) {
    const float quiet = DbToGain(-80.0f);
    std::size_t length = sound.Frames();
    while (length > 0 && std::fabs(sound.left[length - 1]) < quiet &&
           std::fabs(sound.right[length - 1]) < quiet)
        --length;
    length = std::min(sound.Frames(), length + FramesFor(kEndFadeSeconds));
    sound.left.resize(length);
    sound.right.resize(length);
    const std::size_t fade = std::min(length, FramesFor(kEndFadeSeconds));
    for (std::size_t k = 0; k < fade; ++k) {
        const float gain = float(k) / float(fade);
        sound.left[length - 1 - k] *= gain;
        sound.right[length - 1 - k] *= gain;
    }
    sound.Grow(length + FramesFor(kEndSilenceSeconds));
}

} // namespace

void Master(StereoBuffer& sound, const MasteringTarget& target) {
    const bool looped = target.kind == SoundKind::Music;
    RemoveLowEnd(sound, looped);
    const float goal = (looped ? kMusicLufs : kEffectLufs) + target.trimDb;
    // The limiter takes a little loudness from peaky sounds; a second round makes it up.
    const StereoBuffer unlimited = sound;
    float gainDb = 0.0f;
    for (int round = 0; round < 3; ++round) {
        const double measured = soundmeter::IntegratedLoudness(View(sound));
        if (!std::isfinite(measured)) return;
        gainDb += goal - float(measured);
        sound = unlimited;
        Scale(sound, DbToGain(gainDb));
        LimitTruePeak(sound, looped);
    }
    if (!looped) EndInSilence(sound);
}

std::vector<uint8_t> EncodeWithHeadroom(StereoBuffer sound, uint32_t serial, float quality) {
    const float ceiling = DbToGain(kDecodedCeilingDb);
    for (int attempt = 0;; ++attempt) {
        std::vector<uint8_t> ogg = EncodeOggVorbis(sound, serial, quality);
        const float peak = DecodedPeak(ogg);
        if (ogg.empty() || peak < 0.0f) return {};
        if (peak <= ceiling || attempt == 8) return ogg;
        // Aim a little lower than the excess: the encoder's error moves with the level.
        Scale(sound, ceiling / peak * 0.98f);
    }
}

} // namespace assetgen
