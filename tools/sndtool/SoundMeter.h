// SoundMeter: level measurements of a stereo sound as a mastering engineer takes them:
// sample and true peak (4x oversampled), loudness after BS.1770 (K-weighted, gated
// integrated loudness and the loudest 400 ms window), DC offset, the level of the last
// 5 ms, the share of energy in the 1-4 kHz band where effects cut through music, and
// how much of a tune repeats itself. The asset generator masters its sounds with these
// same measures and zubbos-sndtool prints them. Plain arithmetic on float samples in
// -1..1; nothing here fails (empty input gives silence: -inf levels).
#pragma once

#include <cstddef>
#include <span>
#include <string>

namespace soundmeter {

// One sound's two channels (mono: the same span twice), equal in length.
struct Channels {
    std::span<const float> left;
    std::span<const float> right;
    int sampleRate = 44100;

    std::size_t Frames() const { return left.size(); }
};

// Integrated loudness in LUFS with the absolute (-70) and relative (-10 LU) gates. A
// sound shorter than one 400 ms block is measured as that block padded with silence,
// which makes it the loudness of its loudest 400 ms window.
double IntegratedLoudness(const Channels& sound);

// Loudest 400 ms window (momentary loudness) in LUFS, windows 10 ms apart.
double MaxMomentaryLoudness(const Channels& sound);

// Largest sample magnitude of either channel, linear.
float SamplePeak(const Channels& sound);

// Largest magnitude of the signal between samples too (4x oversampling), linear. A
// `looped` sound is read as circular, so the seam is measured as the player hears it.
float TruePeak(const Channels& sound, bool looped = false);

// The true-peak magnitude around each frame, linear: the largest of the frame itself
// and the three interpolated points after it, over both channels.
void TruePeakPerFrame(const Channels& sound, bool looped, std::span<float> out);

// Largest absolute mean of a channel, linear.
double DcOffset(const Channels& sound);

// Peak of the last `seconds` of the sound, linear.
float TailPeak(const Channels& sound, double seconds = 0.005);

// Share (0..1) of the sound's energy in the 1-4 kHz band.
double PresenceShare(const Channels& sound);

// Share (0..1) of the 2-second windows of a loop that have a near-exact copy somewhere
// else in it (compared by their band-energy envelopes, at any offset not overlapping
// the window itself).
double RepeatedShare(const Channels& sound);

// 20 log10(linear), with -inf shown for silence.
double ToDb(double linear);

struct Stats {
    double seconds = 0.0;
    double samplePeakDb = 0.0;
    double truePeakDb = 0.0;
    double integratedLufs = 0.0;
    double maxMomentaryLufs = 0.0;
    double dcDb = 0.0;
    double tailDb = 0.0;
    double presence = 0.0; // share of energy in 1-4 kHz
    double repeated = 0.0; // share of 2 s windows with a near copy (loops only, else 0)
};

// Every measure at once; `looped` adds RepeatedShare and reads the seam as circular.
Stats Measure(const Channels& sound, bool looped);

// The table zubbos-sndtool prints: a header line and one row per sound.
std::string StatsHeader();
std::string StatsRow(const std::string& name, const Stats& stats, int fullScaleSamples);

} // namespace soundmeter
