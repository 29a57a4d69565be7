/*
 * Tests AudioMixer by rendering interleaved stereo 16-bit output and checking exact samples. It
 * covers in-memory voices from CreateVoice and stream voices fed by an AudioStreamSource. Helpers
 * build 16-bit sounds and sines and measure one channel's peak or its largest jump between
 * neighbouring samples. Each test uses its own mixer. The stream tests show that Render plays only
 * frames ServiceStreams has already decoded, so the order of ServiceStreams, Play and Render calls
 * decides what is heard.
 */
#include "platform/AudioMixer.h"
#include "platform/MixerMath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <numbers>
#include <vector>

namespace Quilo {
namespace {

// Copies the frames' bytes as native-endian 16-bit samples, two bytes per value. For stereo, the
// vector must already alternate left and right values.
std::shared_ptr<PcmSound> Sound16(const std::vector<int16_t>& frames, int rate, int channels = 1) {
    auto sound = std::make_shared<PcmSound>();
    sound->format = {channels, rate, 16};
    sound->samples.resize(frames.size() * 2);
    std::memcpy(sound->samples.data(), frames.data(), sound->samples.size());
    return sound;
}

// Sample i is amplitude times sin(2πi/period), rounded. Four hundred frames with period 100 hold
// four whole periods, so looping adds no jump.
std::vector<int16_t> Sine(size_t frames, double period, double amplitude = 16000.0) {
    std::vector<int16_t> out(frames);
    for (size_t i = 0; i < frames; ++i) {
        out[i] = static_cast<int16_t>(
            std::lrint(amplitude * std::sin(2.0 * std::numbers::pi * i / period)));
    }
    return out;
}

// Two samples per frame, left then right, so frame f's left sample is out[2f].
std::vector<int16_t> Render(AudioMixer& mixer, size_t frames) {
    std::vector<int16_t> out(frames * 2);
    mixer.Render(out.data(), frames);
    return out;
}

int PeakOf(const std::vector<int16_t>& out, int channel) {
    int peak = 0;
    // Starting at the channel index and stepping by 2 reads one channel only: 0 is left, 1 is
    // right.
    for (size_t i = channel; i < out.size(); i += 2)
        peak = std::max(peak, std::abs(out[i]));
    return peak;
}

// Largest jump between neighbouring output samples of one channel.
int LargestStep(const std::vector<int16_t>& out, int channel) {
    int largest = 0;
    // Starting at channel + 2 makes out[i - 2] that channel's previous sample.
    for (size_t i = channel + 2; i < out.size(); i += 2) {
        largest = std::max(largest, std::abs(out[i] - out[i - 2]));
    }
    return largest;
}

TEST(AudioMixerTest, PlaysSamplesAtTheOutputRateUnchanged) {
    AudioMixer mixer;
    // The extremes 32767 and -32768 must come out unchanged, so at full volume nothing is scaled
    // or clipped.
    const std::vector<int16_t> samples = {100, -200, 300, 32767, -32768, 7};
    const auto voice = mixer.CreateVoice(Sound16(samples, AudioMixer::kOutputRate));
    ASSERT_NE(voice, AudioMixer::kNoVoice);
    ASSERT_TRUE(mixer.Play(voice, false));
    // Eight frames are rendered for a six-frame sound: out[12] is frame 6, after the end, and must
    // be silent.
    const auto out = Render(mixer, 8);
    for (size_t i = 0; i < samples.size(); ++i) {
        EXPECT_EQ(out[2 * i], samples[i]) << i;
        EXPECT_EQ(out[2 * i + 1], samples[i]) << i;
    }
    EXPECT_EQ(out[12], 0);
    EXPECT_FALSE(mixer.IsPlaying(voice));
    // A finished voice stops, and its position rests at the sound's length.
    EXPECT_EQ(mixer.Position(voice), samples.size());
}

TEST(AudioMixerTest, ReadsEverySampleLayout) {
    struct Case {
        int bits;
        int channels;
        std::vector<uint8_t> frame;
        int16_t left;
        int16_t right;
    };
    // The 8-bit value is unsigned around 0x80: 0xC0 is 64 above, times 256, giving 16384. The
    // 16-bit value is little-endian: 0x4000 gives 16384. For 24 and 32 bits the top two bytes are
    // used: 0x2000 gives 8192, 0x1000 gives 4096, and 0xFFFF gives -1. Mono fills both channels.
    const Case cases[] = {
        {8, 1, {0xC0}, 16384, 16384},
        {8, 2, {0x00, 0x80}, -32768, 0},
        {16, 2, {0x00, 0x40, 0x00, 0xC0}, 16384, -16384},
        {24, 1, {0x12, 0x00, 0x20}, 8192, 8192},
        {32, 2, {0, 0, 0x00, 0x10, 0, 0, 0xFF, 0xFF}, 4096, -1},
    };
    for (const Case& c : cases) {
        auto sound = std::make_shared<PcmSound>();
        sound->format = {c.channels, AudioMixer::kOutputRate, c.bits};
        sound->samples = c.frame;
        AudioMixer mixer;
        const auto voice = mixer.CreateVoice(sound);
        mixer.Play(voice, false);
        const auto out = Render(mixer, 1);
        EXPECT_EQ(out[0], c.left) << c.bits << " bits, " << c.channels << " channels";
        EXPECT_EQ(out[1], c.right) << c.bits << " bits, " << c.channels << " channels";
    }
}

TEST(AudioMixerTest, RefusesUnplayableSounds) {
    AudioMixer mixer;
    auto sound = Sound16({1, 2}, 22050);
    // Three channels, a null sound and a zero sample rate each make CreateVoice return kNoVoice.
    sound->format.channels = 3;
    EXPECT_EQ(mixer.CreateVoice(sound), AudioMixer::kNoVoice);
    EXPECT_EQ(mixer.CreateVoice(nullptr), AudioMixer::kNoVoice);
    sound->format = {1, 0, 16};
    EXPECT_EQ(mixer.CreateVoice(sound), AudioMixer::kNoVoice);
}

TEST(AudioMixerTest, VolumeAndPanFollowDecibels) {
    struct Case {
        int volume;
        int pan;
        int left;
        int right;
    };
    // 20000 full scale; -600 hundredths of a decibel is a gain of 0.501.
    const Case cases[] = {
        {0, 0, 20000, 20000},
        {-600, 0, 10024, 10024},
        {-10000, 0, 0, 0},
        {0, AudioMixer::kPanRight, 0, 20000},
        {0, AudioMixer::kPanLeft, 20000, 0},
        {0, 600, 10024, 20000},
        {0, -600, 20000, 10024},
    };
    const auto sound = Sound16(std::vector<int16_t>(64, 20000), AudioMixer::kOutputRate);
    for (const Case& c : cases) {
        AudioMixer mixer;
        const auto voice = mixer.CreateVoice(sound);
        mixer.SetVolume(voice, c.volume);
        mixer.SetPan(voice, c.pan);
        mixer.Play(voice, true);
        const auto out = Render(mixer, 16);
        // out[20] and out[21] are frame 10, well inside the looping sound.
        EXPECT_NEAR(out[20], c.left, 1) << c.volume << " / " << c.pan;
        EXPECT_NEAR(out[21], c.right, 1) << c.volume << " / " << c.pan;
    }
}

TEST(AudioMixerTest, MasterGainScalesTheOutput) {
    AudioMixer mixer;
    const auto voice =
        mixer.CreateVoice(Sound16(std::vector<int16_t>(8, 20000), AudioMixer::kOutputRate));
    mixer.SetMasterGain(0.25);
    mixer.Play(voice, true);
    // 20000 × 0.25 gives 5000. A gain above 1 is clamped to 1.
    EXPECT_EQ(Render(mixer, 2)[0], 5000);
    mixer.SetMasterGain(3.0);
    EXPECT_DOUBLE_EQ(mixer.MasterGain(), 1.0);
}

TEST(AudioMixerTest, FrequencySetsThePlaybackLengthWithinLimits) {
    struct Case {
        unsigned frequency;
        unsigned expected;
        size_t playedFrames;
    };
    // 1000 source frames at frequency f last 1000 × kOutputRate / f output frames: 2000 at 22050
    // gives a 44100 output rate, and 441 frames means the clamp sits at 100000. The too-low case
    // only checks the clamp and is not rendered.
    const Case cases[] = {
        {22050, 22050, 2000},
        {88200, 88200, 500},
        {AudioMixer::kOutputRate, AudioMixer::kOutputRate, 1000},
        {1000000, AudioMixer::kMaxFrequency, 441},
        {10, AudioMixer::kMinFrequency, 0},
    };
    const auto sound = Sound16(std::vector<int16_t>(1000, 1000), 8000);
    for (const Case& c : cases) {
        AudioMixer mixer;
        const auto voice = mixer.CreateVoice(sound);
        EXPECT_EQ(mixer.Frequency(voice), 8000u);
        mixer.SetFrequency(voice, c.frequency);
        EXPECT_EQ(mixer.Frequency(voice), c.expected);
        mixer.Play(voice, false);
        if (c.playedFrames == 0) continue;
        const auto out = Render(mixer, c.playedFrames + 8);
        // Full level up to the last source frame, then silence.
        EXPECT_NEAR(out[2 * (c.playedFrames - 2)], 1000, 2) << c.frequency;
        EXPECT_EQ(out[2 * (c.playedFrames + 2)], 0) << c.frequency;
        EXPECT_FALSE(mixer.IsPlaying(voice)) << c.frequency;
    }
}

TEST(AudioMixerTest, LoopingHasNoClickAtTheSeam) {
    // Whole periods of a sine: any seam fault shows as a jump larger than the sine's own.
    for (const unsigned frequency : {44100u, 22050u, 31000u, 57000u}) {
        AudioMixer mixer;
        const auto voice = mixer.CreateVoice(Sound16(Sine(400, 100.0), 22050));
        mixer.SetFrequency(voice, frequency);
        mixer.Play(voice, true);
        const auto out = Render(mixer, 5000);
        // A sine's largest step per output frame is about amplitude × 2π / period × frequency /
        // output rate; at 44100 Hz that is about 1005. The 5% plus 2 allows for interpolation and
        // rounding.
        const double smoothStep =
            16000.0 * 2.0 * std::numbers::pi / 100.0 * frequency / AudioMixer::kOutputRate;
        EXPECT_LE(LargestStep(out, 0), smoothStep * 1.05 + 2) << frequency;
        EXPECT_TRUE(mixer.IsPlaying(voice));
    }
}

TEST(AudioMixerTest, StopKeepsThePositionAndPlayAtTheEndStartsOver) {
    AudioMixer mixer;
    std::vector<int16_t> ramp(100);
    // Ramp value i × 10, so an output sample tells which frame played.
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<int16_t>(i * 10);
    const auto voice = mixer.CreateVoice(Sound16(ramp, AudioMixer::kOutputRate));
    mixer.Play(voice, false);
    Render(mixer, 30);
    mixer.Stop(voice);
    EXPECT_EQ(mixer.Position(voice), 30u);
    EXPECT_EQ(Render(mixer, 1)[0], 0);
    mixer.Play(voice, false);
    // Play after Stop resumes at frame 30, whose value is 300.
    EXPECT_EQ(Render(mixer, 1)[0], 300);
    Render(mixer, 200);
    EXPECT_FALSE(mixer.IsPlaying(voice));
    // Play on a voice that has run to its end starts over, so the second frame holds ramp[1],
    // which is 10.
    mixer.Play(voice, false);
    EXPECT_EQ(Render(mixer, 2)[2], 10);
    mixer.SetPosition(voice, 50);
    EXPECT_EQ(Render(mixer, 1)[0], 500);
}

TEST(AudioMixerTest, DestroyedVoiceIdsStayInvalid) {
    AudioMixer mixer;
    const auto sound = Sound16({1000, 1000}, AudioMixer::kOutputRate);
    const auto first = mixer.CreateVoice(sound);
    // Ids of destroyed voices are not reused: Play fails on them, and Stop on one leaves other
    // voices alone.
    mixer.DestroyVoice(first);
    const auto second = mixer.CreateVoice(sound);
    EXPECT_NE(first, second);
    EXPECT_FALSE(mixer.Play(first, true));
    EXPECT_TRUE(mixer.Play(second, true));
    mixer.Stop(first);
    EXPECT_TRUE(mixer.IsPlaying(second));
}

TEST(AudioMixerTest, VoicesRunOutAtTheLimit) {
    AudioMixer mixer;
    const auto sound = Sound16({1}, AudioMixer::kOutputRate);
    // Exactly kMaxVoices voices can exist at once, and the next CreateVoice fails.
    for (int i = 0; i < AudioMixer::kMaxVoices; ++i) {
        ASSERT_NE(mixer.CreateVoice(sound), AudioMixer::kNoVoice);
    }
    EXPECT_EQ(mixer.CreateVoice(sound), AudioMixer::kNoVoice);
}

// Counts up from 0 (mono, 16 bits), ending after `length` frames; `decoded`, when given,
// counts the frames read.
class RampSource final : public AudioStreamSource {
  public:
    explicit RampSource(size_t frameCount, size_t* decodedCount = nullptr)
        : length(frameCount), decoded(decodedCount) {}
    int Channels() const override { return 1; }
    int SampleRate() const override { return AudioMixer::kOutputRate; }
    size_t Read(int16_t* out, size_t maxFrames) override {
        size_t n = 0;
        // Writes at most maxFrames values, each equal to its frame index, and returns 0 once the
        // end is reached.
        for (; n < maxFrames && at < length; ++n, ++at)
            out[n] = static_cast<int16_t>(at);
        if (decoded) *decoded += n;
        return n;
    }
    bool Seek(uint64_t frame) override {
        // Seeking past the length fails and keeps the position; seeking to exactly the length
        // leaves the source at its end.
        if (frame > length) return false;
        at = static_cast<size_t>(frame);
        return true;
    }

  private:
    size_t length;
    size_t* decoded;
    size_t at = 0;
};

TEST(AudioMixerTest, StreamsDecodeFarAheadOnlyOnceTheyHavePlayed) {
    AudioMixer mixer;
    size_t decoded = 0;
    const auto voice = mixer.CreateStreamVoice(std::make_unique<RampSource>(200000, &decoded));
    // Loaded but never started: only the first tenth of a second, for an instant start.
    mixer.ServiceStreams();
    EXPECT_GT(decoded, 0u);
    // Before Play, at most a tenth of a second is decoded; after Play, at least half a second is.
    EXPECT_LE(decoded, AudioMixer::kOutputRate / 10u);
    mixer.Play(voice, false);
    mixer.ServiceStreams();
    EXPECT_GE(decoded, AudioMixer::kOutputRate / 2u);
    const auto out = Render(mixer, 10000);
    // Each value equals its frame index, so any dropped or repeated frame fails at once.
    for (size_t i = 0; i < 10000; ++i)
        ASSERT_EQ(out[2 * i], static_cast<int16_t>(i)) << i;
}

TEST(AudioMixerTest, StreamsPlayWhatTheFeederDecoded) {
    AudioMixer mixer;
    const auto voice = mixer.CreateStreamVoice(std::make_unique<RampSource>(5000));
    ASSERT_NE(voice, AudioMixer::kNoVoice);
    mixer.Play(voice, false);
    // Nothing decoded yet: the stream stalls instead of playing a gap.
    EXPECT_EQ(PeakOf(Render(mixer, 100), 0), 0);
    EXPECT_TRUE(mixer.IsPlaying(voice));
    mixer.ServiceStreams();
    // After one ServiceStreams call, the first 4000 frames play in order.
    auto out = Render(mixer, 4000);
    for (size_t i = 0; i < 4000; ++i)
        ASSERT_EQ(out[2 * i], static_cast<int16_t>(i));
    out = Render(mixer, 2000);
    EXPECT_EQ(out[0], 4000);
    EXPECT_EQ(out[2 * 999], 4999);
    // The last 1000 frames play, then frame 1000 of this render is silent and the voice has
    // stopped.
    EXPECT_EQ(out[2 * 1000], 0);
    EXPECT_FALSE(mixer.IsPlaying(voice));
}

TEST(AudioMixerTest, LoopingStreamsStartOverSeamlessly) {
    AudioMixer mixer;
    const auto voice = mixer.CreateStreamVoice(std::make_unique<RampSource>(300));
    mixer.Play(voice, true);
    mixer.ServiceStreams();
    const auto out = Render(mixer, 1000);
    // i % 300 means the loop wraps from 299 straight to 0, with no gap or repeat.
    for (size_t i = 0; i < 1000; ++i)
        ASSERT_EQ(out[2 * i], static_cast<int16_t>(i % 300)) << i;
}

TEST(AudioMixerTest, StreamRestartsFromTheBeginningPlayAtOnce) {
    AudioMixer mixer;
    const auto voice = mixer.CreateStreamVoice(std::make_unique<RampSource>(20000));
    mixer.Play(voice, false);
    mixer.ServiceStreams();
    Render(mixer, 5000);
    // Rewinding after 5000 frames must not wait for the decoder.
    mixer.SetPosition(voice, 0);
    mixer.Play(voice, false);
    // No decoding in between: the kept first frames play, then the stream carries on
    // seamlessly from where they end once the feeder has caught up.
    auto out = Render(mixer, 3000);
    for (size_t i = 0; i < 3000; ++i)
        ASSERT_EQ(out[2 * i], static_cast<int16_t>(i)) << i;
    mixer.ServiceStreams();
    out = Render(mixer, 3000);
    for (size_t i = 0; i < 3000; ++i)
        ASSERT_EQ(out[2 * i], static_cast<int16_t>(3000 + i)) << i;
}

TEST(AudioMixerTest, StreamRepositionRestartsDecoding) {
    AudioMixer mixer;
    const auto voice = mixer.CreateStreamVoice(std::make_unique<RampSource>(1000));
    mixer.ServiceStreams();
    // A position set before Play seeks the source, so after servicing, the first frame played
    // holds 700.
    mixer.SetPosition(voice, 700);
    mixer.ServiceStreams();
    mixer.Play(voice, false);
    EXPECT_EQ(Render(mixer, 1)[0], 700);
    // A position the source cannot reach leaves the stream at its end, so the next Play
    // starts over.
    mixer.SetPosition(voice, 5000);
    mixer.ServiceStreams();
    mixer.Play(voice, false);
    mixer.ServiceStreams();
    // out[2] is frame 1 and holds 1, so playback began again from frame 0.
    EXPECT_EQ(Render(mixer, 2)[2], 1);
}

TEST(MixerMathTest, ConversionsHitTheirEnds) {
    // Silence gives gain 0 and 0 dB gives 1. ToSample16 clamps values beyond ±1 to the 16-bit
    // ends. CubicHermite returns the second point at t = 0, and on evenly spaced points it gives
    // their midpoint, 2.5, at t = 0.5.
    EXPECT_EQ(VolumeToGain(AudioMixer::kSilence), 0.0f);
    EXPECT_EQ(VolumeToGain(0), 1.0f);
    EXPECT_EQ(ToSample16(2.0f), 32767);
    EXPECT_EQ(ToSample16(-2.0f), -32768);
    EXPECT_EQ(CubicHermite(1, 2, 3, 4, 0.0f), 2.0f);
    EXPECT_FLOAT_EQ(CubicHermite(1, 2, 3, 4, 0.5f), 2.5f);
}

} // namespace
} // namespace Quilo
