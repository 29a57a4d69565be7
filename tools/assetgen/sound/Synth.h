// Synth: the generator's small software synthesiser. A Voice describes one sound event
// (oscillator pair with optional frequency modulation, pitch glide and vibrato, an
// attack-decay-sustain-release envelope and a resonant filter with a swept cutoff);
// RenderVoice adds it into a StereoBuffer. Everything is deterministic: the only
// randomness is a seeded noise generator owned by each rendered voice.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace assetgen {

inline constexpr int kSampleRate = 44100;

// Two float channels of equal length. Mixing past the end either lengthens the buffer
// (effects, which must never stop while still sounding) or, for loops, wraps the samples
// around to the start so that the loop point has no seam.
struct StereoBuffer {
    std::vector<float> left;
    std::vector<float> right;

    explicit StereoBuffer(std::size_t frames) : left(frames, 0.0f), right(frames, 0.0f) {}
    std::size_t Frames() const { return left.size(); }
    void Grow(std::size_t frames) {
        left.resize(frames, 0.0f);
        right.resize(frames, 0.0f);
    }
};

enum class Wave { Sine, Square, Saw, Triangle, Noise };
enum class FilterMode { None, Lowpass, Bandpass, Highpass };

// Xorshift noise in -1..1 with a fixed seed, so every run gives the same bytes.
class Noise {
  public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
    float Next();

  private:
    uint32_t state_;
};

struct Envelope {
    float attack = 0.005f; // seconds to full level
    float decay = 0.1f;    // seconds from full level to the sustain level
    float sustain = 0.7f;  // level while held, 0..1
    float release = 0.1f;  // seconds from the level at key-up to silence

    // Level at time t (seconds) of a note held for `held` seconds.
    float At(float t, float held) const;
    float Length(float held) const { return held + release; }
};

// Zero-delay-feedback state-variable filter; stable for any cutoff below Nyquist.
class StateVariableFilter {
  public:
    void Tune(float cutoffHz, float resonance);
    float Process(float input, FilterMode mode);

  private:
    float k_ = 2.0f;
    float a1_ = 1.0f;
    float a2_ = 0.0f;
    float a3_ = 0.0f;
    float ic1_ = 0.0f;
    float ic2_ = 0.0f;
};

struct Voice {
    Wave wave = Wave::Sine;
    float pulseWidth = 0.5f; // square waves only; any width is centred on zero
    float freq = 440.0f;     // Hz at the start
    float freqEnd = 0.0f;    // Hz reached after `glide` seconds (0: no glide)
    float glide = 0.0f;
    float vibratoHz = 0.0f;
    float vibratoCents = 0.0f;
    // A second oscillator of the same wave, detuned, mixed in at `detuneMix`.
    float detuneCents = 0.0f;
    float detuneMix = 0.0f;
    // Sine phase modulation: modulator at freq * fmRatio, index decaying by fmDecay per s.
    float fmRatio = 0.0f;
    float fmIndex = 0.0f;
    float fmDecay = 0.0f;
    Envelope env;
    float held = 0.1f; // seconds before key-up
    FilterMode filter = FilterMode::None;
    float cutoff = 8000.0f;
    float cutoffEnd = 0.0f; // swept exponentially over the note's length (0: fixed)
    float resonance = 0.2f; // 0 (gentle) .. 0.95 (ringing)
    float gain = 0.5f;
    float pan = 0.0f; // -1 left .. 1 right
    uint32_t seed = 1;
};

// Adds the voice to `out` starting at `start` seconds. With `wrap` samples beyond the end
// continue at the buffer's start (seamless loops); otherwise the buffer grows to hold
// the whole note. Square and saw are band-limited (PolyBLEP).
void RenderVoice(const Voice& voice, StereoBuffer& out, double start, bool wrap = false);

// Frequency of a MIDI note number (69 = A 440 Hz).
float NoteHz(float midiNote);

// Scales the buffer so its largest sample magnitude is `peak`, after a gentle soft clip.
void Normalize(StereoBuffer& buffer, float peak);

// Feedback echo with stereo cross-feed. With `looped` the buffer is treated as circular
// (run twice so the tail of the end sounds over the start); otherwise it grows until the
// repeats have died away. `pingPong` sends the repeats alternately left and right.
void Echo(StereoBuffer& buffer, float delaySeconds, float feedback, float mix, bool looped,
          bool pingPong = false);

// Frames needed to hold `seconds`.
std::size_t FramesFor(double seconds);

} // namespace assetgen
