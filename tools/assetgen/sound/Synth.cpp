/*
 * Renders voices sample by sample and sums them into a stereo buffer at a start offset. Each
 * sample goes through an oscillator or a two-operator FM tone, an optional detuned second
 * oscillator, a state-variable filter, the envelope and an equal-power pan. Glide, vibrato and
 * cutoff sweeps are recomputed only every kControlFrames samples. Normalize and Echo work on whole
 * buffers, and FramesFor turns seconds into the frame counts all of them use.
 */
#include "sound/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace assetgen {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Number of samples between pitch and cutoff updates, so pow, sin and tan run once per block
// instead of every sample.
constexpr std::size_t kControlFrames = 16;

double Wrap01(double phase) {
    return phase - std::floor(phase);
}

float CentsToRatio(float cents) {
    return std::pow(2.0f, cents / 1200.0f);
}

// The polynomial band-limited step residual: added at each jump of a square or saw, it
// rounds the jump off over two samples, which removes most of the aliasing that the
// naive waveforms fold back from high notes and fast glides.
double PolyBlep(double phase, double step) {
    // Within one step after the wrap, t runs from 0 to 1 and the correction runs from −1 to 0.
    if (phase < step) {
        const double t = phase / step;
        return t + t - t * t - 1.0;
    }
    // Within one step before the wrap, t runs from −1 to 0 and the correction runs from 0 to 1.
    if (phase > 1.0 - step) {
        const double t = (phase - 1.0) / step;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// One oscillator step; phase is in cycles (0..1), step the phase advance per sample.
float WaveAt(Wave wave, double phase, double step, float pulseWidth, Noise& noise) {
    switch (wave) {
    case Wave::Sine:
        return float(std::sin(kTwoPi * phase));
    case Wave::Square: {
        // Centred on zero whatever the duty cycle: an uneven pulse would otherwise carry
        // DC, which every note's envelope switches on and off as a thump.
        const double width = std::clamp(double(pulseWidth), 0.01, 0.99);
        double value = phase < width ? 1.0 : -1.0;
        // Adds a smoothed step at the rising edge (phase 0) and subtracts one at the falling edge
        // (phase width).
        value += PolyBlep(phase, step) - PolyBlep(Wrap01(phase - width + 1.0), step);
        // Subtracts the mean, 2·width − 1. For width 0.3 the mean is −0.4, so 0.4 is added.
        return float(value - (2.0 * width - 1.0));
    }
    case Wave::Saw:
        return float(2.0 * phase - 1.0 - PolyBlep(phase, step));
    case Wave::Triangle:
        return float(phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase);
    case Wave::Noise:
        return noise.Next();
    }
    return 0.0f;
}

} // namespace

// Xorshift: three shift-and-XOR steps advance the state. The bits above the lowest 8 are then
// scaled by 2^−23 and offset by −1.
float Noise::Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return float(state_ >> 8) / float(1u << 23) - 1.0f;
}

// Release starts from whatever level the held phase reached. With attack 0.1 s and held 0.05 s,
// the note is let go at 0.5 and falls in a straight line to 0 over release.
float Envelope::At(float t, float held) const {
    auto heldLevel = [this](float time) {
        if (time < attack) return attack > 0.0f ? time / attack : 1.0f;
        const float intoDecay = time - attack;
        if (intoDecay < decay) return 1.0f - (1.0f - sustain) * (intoDecay / decay);
        return sustain;
    };
    if (t < 0.0f) return 0.0f;
    if (t < held) return heldLevel(t);
    const float afterRelease = t - held;
    if (afterRelease >= release) return 0.0f;
    return heldLevel(held) * (1.0f - afterRelease / release);
}

// Coefficients of a trapezoidal state-variable filter. g = tan(π·fc/fs) prewarps the cutoff, which
// is clamped to 20 Hz..0.45·fs. Resonance is clamped to 0.95, so the damping k stays at 0.1 or
// above.
void StateVariableFilter::Tune(float cutoffHz, float resonance) {
    const float limited = std::clamp(cutoffHz, 20.0f, kSampleRate * 0.45f);
    const float g = float(std::tan(std::numbers::pi * limited / kSampleRate));
    k_ = 2.0f - 2.0f * std::clamp(resonance, 0.0f, 0.95f);
    a1_ = 1.0f / (1.0f + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
}

// ic1_ and ic2_ carry the integrator states between calls, so one filter must process one
// continuous signal in order.
float StateVariableFilter::Process(float input, FilterMode mode) {
    if (mode == FilterMode::None) return input;
    const float v3 = input - ic2_;
    const float v1 = a1_ * ic1_ + a2_ * v3;
    const float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2.0f * v1 - ic1_;
    ic2_ = 2.0f * v2 - ic2_;
    switch (mode) {
    case FilterMode::Lowpass:
        return v2;
    case FilterMode::Bandpass:
        return v1;
    case FilterMode::Highpass:
        return input - k_ * v1 - v2;
    case FilterMode::None:
        break;
    }
    return input;
}

void RenderVoice(const Voice& voice, StereoBuffer& out, double start, bool wrap) {
    const float length = voice.env.Length(voice.held);
    const std::size_t count = FramesFor(length);
    const std::size_t first = FramesFor(start);
    // With wrap on, the buffer keeps its size and samples past its end land at its start, as a
    // loop needs. With wrap off, the buffer grows to hold the whole voice.
    if (!wrap && out.Frames() < first + count) out.Grow(first + count);
    const std::size_t frames = out.Frames();
    if (frames == 0) return;
    // Equal-power pan: pan 0 gives each side 0.707·gain, and pan −1 puts everything on the left.
    const float leftGain = voice.gain * std::sqrt(0.5f * (1.0f - voice.pan));
    const float rightGain = voice.gain * std::sqrt(0.5f * (1.0f + voice.pan));
    const float detuneRatio = CentsToRatio(voice.detuneCents);

    Noise noise(voice.seed);
    StateVariableFilter filter;
    double phase = 0.0;
    // The detuned oscillator starts a quarter cycle ahead, so the pair does not begin in phase.
    double detunePhase = 0.25;
    double modPhase = 0.0;
    float freq = voice.freq;
    for (std::size_t i = 0; i < count; ++i) {
        const float t = float(i) / kSampleRate;
        // Pitch and cutoff move at a control rate of one update per kControlFrames.
        if (i % kControlFrames == 0) {
            freq = voice.freq;
            // Exponential glide, freq·(end/start)^(t/glide), which stays at end once glide is
            // over. For example, 300 to 1500 Hz over 0.6 s gives about 671 Hz at 0.3 s.
            if (voice.freqEnd > 0.0f && voice.glide > 0.0f)
                freq *= std::pow(voice.freqEnd / voice.freq, std::min(t / voice.glide, 1.0f));
            if (voice.vibratoCents > 0.0f)
                freq *= CentsToRatio(voice.vibratoCents *
                                     float(std::sin(kTwoPi * voice.vibratoHz * t)));
            float cutoff = voice.cutoff;
            // The cutoff sweeps over the voice's whole length, release included, not over the
            // glide time.
            if (voice.cutoffEnd > 0.0f)
                cutoff *= std::pow(voice.cutoffEnd / voice.cutoff, t / length);
            filter.Tune(cutoff, voice.resonance);
        }

        float sample;
        if (voice.fmRatio > 0.0f) {
            // When fmRatio is above 0 this FM path replaces the wave. The modulation index decays
            // as fmIndex·e^(−fmDecay·t).
            const float index = voice.fmIndex * std::exp(-voice.fmDecay * t);
            modPhase = Wrap01(modPhase + freq * voice.fmRatio / kSampleRate);
            sample = float(std::sin(kTwoPi * phase + index * std::sin(kTwoPi * modPhase)));
        } else {
            sample = WaveAt(voice.wave, phase, freq / double(kSampleRate), voice.pulseWidth, noise);
        }
        if (voice.detuneMix > 0.0f) {
            const float second =
                WaveAt(voice.wave, detunePhase, freq * detuneRatio / double(kSampleRate),
                       voice.pulseWidth, noise);
            sample = sample * (1.0f - voice.detuneMix) + second * voice.detuneMix;
            detunePhase = Wrap01(detunePhase + freq * detuneRatio / kSampleRate);
        }
        phase = Wrap01(phase + double(freq) / kSampleRate);

        sample = filter.Process(sample, voice.filter);
        sample *= voice.env.At(t, voice.held);

        // The modulo is what wraps a looped voice. Without wrap, the buffer already holds first +
        // count frames, so it never takes effect.
        const std::size_t at = (first + i) % frames;
        out.left[at] += sample * leftGain;
        out.right[at] += sample * rightGain;
    }
}

float NoteHz(float midiNote) {
    return 440.0f * std::pow(2.0f, (midiNote - 69.0f) / 12.0f);
}

void Normalize(StereoBuffer& buffer, float peak) {
    float largest = 0.0f;
    for (std::size_t i = 0; i < buffer.Frames(); ++i) {
        // Soft clip only the rare overshoots so transients keep their shape.
        for (float* s : {&buffer.left[i], &buffer.right[i]}) {
            // Only samples beyond ±1 pass through tanh; all others keep their exact shape.
            if (std::fabs(*s) > 1.0f) *s = std::tanh(*s);
            largest = std::max(largest, std::fabs(*s));
        }
    }
    // A silent buffer is left unchanged, which also avoids dividing by zero.
    if (largest <= 0.0f) return;
    const float scale = peak / largest;
    for (std::size_t i = 0; i < buffer.Frames(); ++i) {
        buffer.left[i] *= scale;
        buffer.right[i] *= scale;
    }
}

void Echo(StereoBuffer& buffer, float delaySeconds, float feedback, float mix, bool looped,
          bool pingPong) {
    const std::size_t delay = FramesFor(delaySeconds);
    if (delay == 0 || buffer.Frames() == 0) return;
    if (!looped && feedback > 0.0f && feedback < 1.0f && mix > 0.0f) {
        // Room for the repeats until they fall 80 dB under the dry sound.
        const double repeats = std::ceil(std::log(1e-4 / mix) / std::log(feedback)) + 1.0;
        buffer.Grow(buffer.Frames() + std::size_t(std::max(repeats, 1.0)) * delay);
    }
    const std::size_t frames = buffer.Frames();
    std::vector<float> lineL(delay, 0.0f);
    std::vector<float> lineR(delay, 0.0f);
    const StereoBuffer dry = buffer;
    std::size_t cursor = 0;
    // A looped buffer runs through the echo twice; the first pass only fills the lines.
    const int passes = looped ? 2 : 1;
    // On the second pass the lines already carry the end's repeats, so the start hears them just
    // as it does when the loop repeats.
    for (int pass = 0; pass < passes; ++pass) {
        for (std::size_t i = 0; i < frames; ++i) {
            const float wetL = lineL[cursor];
            const float wetR = lineR[cursor];
            // Ping-pong: the dry sound enters one side only and the repeats cross over,
            // so the echoes alternate left and right.
            lineL[cursor] =
                (pingPong ? 0.5f * (dry.left[i] + dry.right[i]) : dry.left[i]) + wetR * feedback;
            lineR[cursor] = (pingPong ? 0.0f : dry.right[i]) + wetL * feedback;
            cursor = (cursor + 1) % delay;
            if (pass == passes - 1) {
                buffer.left[i] = dry.left[i] + wetL * mix;
                buffer.right[i] = dry.right[i] + wetR * mix;
            }
        }
    }
}

std::size_t FramesFor(double seconds) {
    // Rounds to the nearest frame; zero and negative times give 0.
    return seconds <= 0.0 ? 0 : std::size_t(seconds * kSampleRate + 0.5);
}

} // namespace assetgen
