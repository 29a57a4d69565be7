/*
 * Computes the level figures of a stereo sound from its float samples. Loudness runs each channel
 * through a fresh K-weighting filter pair and adds the squared output into 10 ms steps. It then
 * averages those steps over 40-step blocks: integrated loudness gates the blocks twice, and the
 * momentary maximum takes the largest. True peak interpolates three points between samples with
 * fixed windowed-sinc taps and can read the sound circularly. The band-share and repeat measures
 * run their own biquads, and Measure gathers every figure into a Stats that StatsRow formats under
 * StatsHeader's columns.
 */
#include "SoundMeter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>
#include <vector>

namespace soundmeter {
namespace {

constexpr double kPi = std::numbers::pi;

// Direct form I biquad in double precision; coefficients already divided by a0.
struct Biquad {
    // Defaults are a pass-through (b0 = 1, the rest 0); x1, x2 and y1, y2 hold the last two inputs
    // and outputs, so each instance carries state and serves one channel.
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;

    // Computes the output from the current input and the stored history, then shifts that history
    // by one sample.
    double Process(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// The two stages of the K-weighting curve (a high shelf for the head's effect, then a
// high pass), from their analogue prototypes so any sample rate gets the same curve.
std::array<Biquad, 2> KWeighting(int sampleRate) {
    Biquad shelf;
    {
        const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
        // Prewarps the prototype frequency with tan so that, after the bilinear transform, the
        // shelf lands at f0 whatever the sample rate.
        const double k = std::tan(kPi * f0 / sampleRate);
        // vh is the shelf gain as a linear amplitude; vb, a power of it, scales the k/q terms of
        // the numerator.
        const double vh = std::pow(10.0, gainDb / 20.0);
        const double vb = std::pow(vh, 0.4996667741545416);
        const double a0 = 1.0 + k / q + k * k;
        shelf.b0 = (vh + vb * k / q + k * k) / a0;
        shelf.b1 = 2.0 * (k * k - vh) / a0;
        shelf.b2 = (vh - vb * k / q + k * k) / a0;
        shelf.a1 = 2.0 * (k * k - 1.0) / a0;
        shelf.a2 = (1.0 - k / q + k * k) / a0;
    }
    Biquad highPass;
    {
        const double f0 = 38.13547087602444, q = 0.5003270373238773;
        const double k = std::tan(kPi * f0 / sampleRate);
        const double a0 = 1.0 + k / q + k * k;
        // The numerator stays 1, -2, 1 without division by a0, putting a double zero at 0 Hz so DC
        // is removed entirely.
        highPass.b0 = 1.0;
        highPass.b1 = -2.0;
        highPass.b2 = 1.0;
        highPass.a1 = 2.0 * (k * k - 1.0) / a0;
        highPass.a2 = (1.0 - k / q + k * k) / a0;
    }
    // Shelf first: KWeightedSteps feeds filters[0] into filters[1].
    return {shelf, highPass};
}

// Bilinear-transform band filters (the usual cookbook forms).
Biquad BandFilter(bool lowPass, double hz, double q, int sampleRate) {
    // w is the corner in radians per sample; alpha grows as q falls, widening the transition.
    const double w = 2.0 * kPi * hz / sampleRate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double c = std::cos(w);
    const double a0 = 1.0 + alpha;
    Biquad f;
    // lowPass false gives the high pass, b0 = b2 = (1 + c) / 2 and b1 = -(1 + c); the low pass
    // uses (1 - c) / 2 and 1 - c; both share one denominator.
    f.b1 = (lowPass ? 1.0 - c : -(1.0 + c)) / a0;
    f.b0 = f.b2 = (lowPass ? (1.0 - c) / 2.0 : (1.0 + c) / 2.0) / a0;
    f.a1 = -2.0 * c / a0;
    f.a2 = (1.0 - alpha) / a0;
    return f;
}

// Numerator alpha, 0, -alpha gives unit gain at hz and zeros at both 0 Hz and the Nyquist
// frequency.
Biquad BandPass(double hz, double q, int sampleRate) {
    const double w = 2.0 * kPi * hz / sampleRate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double a0 = 1.0 + alpha;
    Biquad f;
    f.b0 = alpha / a0;
    f.b1 = 0.0;
    f.b2 = -alpha / a0;
    f.a1 = -2.0 * std::cos(w) / a0;
    f.a2 = (1.0 - alpha) / a0;
    return f;
}

// A mean square of 1.0 gives -0.691 LUFS and 0.1 gives -10.691; zero or less gives -inf, which
// passes no gate in IntegratedLoudness.
double LoudnessOf(double meanSquareSum) {
    return meanSquareSum > 0.0 ? -0.691 + 10.0 * std::log10(meanSquareSum)
                               : -std::numeric_limits<double>::infinity();
}

// Sums of the K-weighted squares of both channels per 10 ms step; the 400 ms blocks are
// 40 steps. A sound shorter than a block gets silent steps up to one block.
constexpr int kStepsPerBlock = 40;

// energy adds both channels' K-weighted squares per 10 ms step; framesPerStep lets BlockMeans turn
// a 40-step sum into a mean square per frame.
struct Steps {
    std::vector<double> energy; // per step, left + right
    double framesPerStep = 0.0;
};

Steps KWeightedSteps(const Channels& sound) {
    Steps steps;
    // 44100 Hz gives 441 frames per step; rates under 100 Hz still get 1-frame steps.
    const std::size_t stepFrames = std::max<std::size_t>(1, std::size_t(sound.sampleRate / 100));
    steps.framesPerStep = double(stepFrames);
    // Rounds up to keep a partial last step and never allocates fewer than 40 steps: 1000 frames
    // at 44100 Hz need 3 steps but get 40, zero after the third.
    const std::size_t count =
        std::max<std::size_t>((sound.Frames() + stepFrames - 1) / stepFrames, kStepsPerBlock);
    steps.energy.assign(count, 0.0);
    for (std::span<const float> channel : {sound.left, sound.right}) {
        // New filters per channel, so the right channel does not start from the left channel's
        // filter state.
        auto filters = KWeighting(sound.sampleRate);
        for (std::size_t i = 0; i < channel.size(); ++i) {
            const double y = filters[1].Process(filters[0].Process(channel[i]));
            // Both channels land in the same step, so a step holds their sum, not their average.
            steps.energy[i / stepFrames] += y * y;
        }
    }
    return steps;
}

// Mean square of each block of 400 ms starting every `stride` steps.
std::vector<double> BlockMeans(const Steps& steps, std::size_t stride) {
    std::vector<double> means;
    const double blockFrames = steps.framesPerStep * kStepsPerBlock;
    // Only whole blocks count: 40 steps with stride 10 give one block; 100 steps give blocks at 0,
    // 10, ..., 60, seven in all.
    for (std::size_t first = 0; first + kStepsPerBlock <= steps.energy.size(); first += stride) {
        double sum = 0.0;
        for (int s = 0; s < kStepsPerBlock; ++s)
            sum += steps.energy[first + std::size_t(s)];
        // Divides by the full block length, so silent padding steps lower the mean rather than
        // being excluded.
        means.push_back(sum / blockFrames);
    }
    return means;
}

// Hann-windowed sinc taps for the points a quarter, a half and three quarters of the
// way to the next sample.
constexpr int kTapsEachSide = 8;
using Phase = std::array<double, 2 * kTapsEachSide>;

// Built once, on the first call, into a function-local static. For phase p, index m + 7 weights
// the sample m places away (m from -7 to 8), and t = m - p/4 is its distance from the interpolated
// point. t is never an integer, so the sinc never divides by zero, and the Hann window over ±8
// samples tapers the outer taps.
const std::array<Phase, 3>& InterpolationTaps() {
    static const std::array<Phase, 3> taps = [] {
        std::array<Phase, 3> phases{};
        for (int p = 1; p <= 3; ++p)
            for (int m = -kTapsEachSide + 1; m <= kTapsEachSide; ++m) {
                const double t = double(m) - p / 4.0;
                const double sinc = std::sin(kPi * t) / (kPi * t);
                const double window = 0.5 + 0.5 * std::cos(kPi * t / kTapsEachSide);
                phases[std::size_t(p - 1)][std::size_t(m + kTapsEachSide - 1)] = sinc * window;
            }
        return phases;
    }();
    return taps;
}

float Sample(std::span<const float> channel, std::ptrdiff_t at, bool looped) {
    const auto size = std::ptrdiff_t(channel.size());
    // The second modulo lifts negatives: with 100 samples, at = -3 reads sample 97 and at = 102
    // reads sample 2; unlooped reads outside the channel give silence.
    if (looped) return channel[std::size_t(((at % size) + size) % size)];
    return at >= 0 && at < size ? channel[std::size_t(at)] : 0.0f;
}

} // namespace

double IntegratedLoudness(const Channels& sound) {
    // Blocks start every 10 steps (100 ms), so neighbouring 400 ms blocks overlap by three
    // quarters.
    const std::vector<double> blocks = BlockMeans(KWeightedSteps(sound), kStepsPerBlock / 4);
    // Averages the mean squares of the blocks above the gate, not their LUFS values; with no block
    // above it, the result is 0.
    auto gatedMean = [&](double gate) {
        double sum = 0.0;
        int count = 0;
        for (double block : blocks)
            if (LoudnessOf(block) > gate) {
                sum += block;
                ++count;
            }
        return count > 0 ? sum / count : 0.0;
    };
    const double absolute = gatedMean(-70.0);
    // No block above -70 LUFS means silence, returned as -inf.
    if (absolute <= 0.0) return LoudnessOf(0.0);
    // The relative gate sits 10 LU below the absolute-gated loudness: blocks averaging -20 LUFS
    // gate at -30; max keeps it from falling under -70.
    return LoudnessOf(gatedMean(std::max(-70.0, LoudnessOf(absolute) - 10.0)));
}

double MaxMomentaryLoudness(const Channels& sound) {
    double loudest = 0.0;
    // Stride 1 tries every 10 ms start; with only silent blocks loudest stays 0, giving -inf.
    for (double block : BlockMeans(KWeightedSteps(sound), 1))
        loudest = std::max(loudest, block);
    return LoudnessOf(loudest);
}

float SamplePeak(const Channels& sound) {
    float peak = 0.0f;
    for (std::span<const float> channel : {sound.left, sound.right})
        for (float s : channel)
            peak = std::max(peak, std::fabs(s));
    return peak;
}

void TruePeakPerFrame(const Channels& sound, bool looped, std::span<float> out) {
    const auto& taps = InterpolationTaps();
    // out is cleared first, then each frame is raised to the larger of the two channels' values;
    // entries past the sound stay 0, and frames past out's length are not computed.
    std::fill(out.begin(), out.end(), 0.0f);
    const std::size_t frames = std::min(out.size(), sound.Frames());
    for (std::span<const float> channel : {sound.left, sound.right}) {
        for (std::size_t i = 0; i < frames; ++i) {
            float peak = std::fabs(channel[i]);
            // Each phase interpolates the point p/4 after frame i from 16 neighbours, seven before
            // through eight after.
            for (const Phase& phase : taps) {
                double sum = 0.0;
                for (int m = -kTapsEachSide + 1; m <= kTapsEachSide; ++m)
                    sum += phase[std::size_t(m + kTapsEachSide - 1)] *
                           Sample(channel, std::ptrdiff_t(i) + m, looped);
                peak = std::max(peak, float(std::fabs(sum)));
            }
            out[i] = std::max(out[i], peak);
        }
    }
}

float TruePeak(const Channels& sound, bool looped) {
    // Sized to the sound so every frame is computed.
    std::vector<float> perFrame(sound.Frames());
    TruePeakPerFrame(sound, looped, perFrame);
    float peak = 0.0f;
    for (float p : perFrame)
        peak = std::max(peak, p);
    return peak;
}

double DcOffset(const Channels& sound) {
    // Returns before the division by a zero length.
    if (sound.Frames() == 0) return 0.0;
    double largest = 0.0;
    for (std::span<const float> channel : {sound.left, sound.right}) {
        double sum = 0.0;
        for (float s : channel)
            sum += s;
        // A mean is taken per channel and the larger magnitude is kept, so opposite offsets in the
        // two channels do not cancel.
        largest = std::max(largest, std::fabs(sum / double(channel.size())));
    }
    return largest;
}

float TailPeak(const Channels& sound, double seconds) {
    // Rounds up: the default 5 ms at 44100 Hz is 220.5, so 221 frames; a shorter sound is taken
    // whole.
    const std::size_t tail =
        std::min(sound.Frames(), std::size_t(std::ceil(seconds * sound.sampleRate)));
    const std::size_t from = sound.Frames() - tail;
    return SamplePeak({sound.left.subspan(from), sound.right.subspan(from), sound.sampleRate});
}

double PresenceShare(const Channels& sound) {
    double total = 0.0, band = 0.0;
    for (std::span<const float> channel : {sound.left, sound.right}) {
        // Two cascaded 1 kHz high passes and two 4 kHz low passes, fresh for each channel,
        // together pass the 1-4 kHz band.
        std::array<Biquad, 4> filters = {BandFilter(false, 1000.0, 0.7071, sound.sampleRate),
                                         BandFilter(false, 1000.0, 0.7071, sound.sampleRate),
                                         BandFilter(true, 4000.0, 0.7071, sound.sampleRate),
                                         BandFilter(true, 4000.0, 0.7071, sound.sampleRate)};
        for (float s : channel) {
            double y = s;
            for (Biquad& f : filters)
                y = f.Process(y);
            // total uses the unfiltered samples, so the share is band energy over the whole
            // signal; silence gives 0.
            total += double(s) * s;
            band += y * y;
        }
    }
    return total > 0.0 ? band / total : 0.0;
}

double RepeatedShare(const Channels& sound) {
    // Band energies of the mono sum in octaves from 63 Hz to 8 kHz, one value per hop,
    // each feature frame summing four hops (about 93 ms).
    constexpr int kBands = 8;
    constexpr std::size_t kHop = 1024, kHopsPerFrame = 4;
    // Integer division drops the trailing partial hop.
    const std::size_t hops = sound.Frames() / kHop;
    const std::size_t windowSeconds = 2;
    // At 44100 Hz a window is 88200 / 1024 = 86 hops.
    const std::size_t window = windowSeconds * std::size_t(sound.sampleRate) / kHop;
    // Needs at least two windows of hops so that a copy a full window away can exist.
    if (window == 0 || hops < 2 * window) return 0.0;
    std::vector<std::array<double, kBands>> hopEnergy(hops);
    for (int band = 0; band < kBands; ++band) {
        // Band centres double from 62.5 Hz: 62.5, 125, ..., 8000 Hz.
        Biquad filter = BandPass(62.5 * std::pow(2.0, band), 1.4, sound.sampleRate);
        // Settle the filter on the loop's end so the start is read as it sounds looped.
        for (std::size_t i = sound.Frames() - std::min<std::size_t>(sound.Frames(), 8192);
             i < sound.Frames(); ++i)
            filter.Process(0.5 * (sound.left[i] + sound.right[i]));
        for (std::size_t i = 0; i < hops * kHop; ++i) {
            const double y = filter.Process(0.5 * (sound.left[i] + sound.right[i]));
            hopEnergy[i / kHop][std::size_t(band)] += y * y;
        }
    }
    std::vector<std::array<float, kBands>> frames(hops);
    for (std::size_t f = 0; f < hops; ++f)
        for (std::size_t b = 0; b < kBands; ++b) {
            double sum = 0.0;
            for (std::size_t k = 0; k < kHopsPerFrame; ++k)
                sum += hopEnergy[(f + k) % hops][b];
            // The 1e-9 floor keeps silent bands finite at -90 dB instead of -inf.
            frames[f][b] = float(10.0 * std::log10(sum + 1e-9));
        }

    // A copy: the mean difference of the band levels stays under 0.5 dB across the window
    // (a tune rendered twice from the same notes differs by 0.15-0.5 dB through its echo
    // and release tails; a changed melody or part moves it well past that).
    constexpr float kNearDb = 0.5f;
    // The budget is the total absolute dB difference over the window's frames and bands: at 86
    // hops, 0.5 × 86 × 8 = 344.
    const float budget = kNearDb * float(window * kBands);
    std::size_t windows = 0, repeated = 0;
    // Windows start at multiples of window and never wrap; a trailing part shorter than a window
    // is not tested.
    for (std::size_t start = 0; start + window <= hops; start += window) {
        ++windows;
        for (std::size_t other = 0; other < hops; ++other) {
            // Circular distance between the two offsets; a candidate closer than a window would
            // overlap the window itself.
            const std::size_t apart =
                std::min((other + hops - start) % hops, (start + hops - other) % hops);
            if (apart < window) continue;
            float difference = 0.0f;
            // Stops adding once the budget is reached, since that candidate can no longer match.
            for (std::size_t k = 0; k < window && difference < budget; ++k) {
                const auto& a = frames[start + k];
                const auto& b = frames[(other + k) % hops];
                for (std::size_t band = 0; band < kBands; ++band)
                    difference += std::fabs(a[band] - b[band]);
            }
            if (difference < budget) {
                ++repeated;
                // One match settles this window; the search moves on to the next.
                break;
            }
        }
    }
    return windows > 0 ? double(repeated) / double(windows) : 0.0;
}

double ToDb(double linear) {
    // 0.5 gives about -6.02 dB and 1.0 gives 0 dB.
    return linear > 0.0 ? 20.0 * std::log10(linear) : -std::numeric_limits<double>::infinity();
}

Stats Measure(const Channels& sound, bool looped) {
    Stats stats;
    // A sample rate of 0 or less reports a length of 0 instead of dividing by it.
    stats.seconds = sound.sampleRate > 0 ? double(sound.Frames()) / sound.sampleRate : 0.0;
    stats.samplePeakDb = ToDb(SamplePeak(sound));
    stats.truePeakDb = ToDb(TruePeak(sound, looped));
    stats.integratedLufs = IntegratedLoudness(sound);
    stats.maxMomentaryLufs = MaxMomentaryLoudness(sound);
    stats.dcDb = ToDb(DcOffset(sound));
    stats.tailDb = ToDb(TailPeak(sound));
    stats.presence = PresenceShare(sound);
    // Only loops get RepeatedShare; every other sound reports 0.
    stats.repeated = looped ? RepeatedShare(sound) : 0.0;
    return stats;
}

std::string StatsHeader() {
    // Column widths line up with the field widths in StatsRow.
    return "sound               seconds  peak dBFS  true dBTP  LUFS-I  LUFS-M max  DC dBFS  "
           "last5ms dBFS  full-scale  1-4kHz  repeats";
}

std::string StatsRow(const std::string& name, const Stats& stats, int fullScaleSamples) {
    // snprintf truncates a row longer than 255 characters and always terminates it.
    char line[256];
    // Names are left-aligned in 18 columns; the shares print as whole percentages, with %% writing
    // the percent sign.
    std::snprintf(line, sizeof line,
                  "%-18s %8.2f %10.1f %10.1f %7.1f %11.1f %8.1f %13.1f %11d %6.0f%% %7.0f%%",
                  name.c_str(), stats.seconds, stats.samplePeakDb, stats.truePeakDb,
                  stats.integratedLufs, stats.maxMomentaryLufs, stats.dcDb, stats.tailDb,
                  fullScaleSamples, 100.0 * stats.presence, 100.0 * stats.repeated);
    return line;
}

} // namespace soundmeter
