#include "sound/Tunes.h"

#include "sound/Sequencer.h"

#include <algorithm>
#include <array>

namespace assetgen::tunes {
namespace {

constexpr int kPhraseBars = 8;
constexpr int kStepsPerBar = 16; // sixteenth notes

// Everything that makes one tune sound like itself.
struct Style {
    int root = 60;
    bool minor = false;
    double bpm = 120.0;
    int bars = 24;
    std::array<int, kPhraseBars> progression{}; // chord root scale degree per bar
    Voice lead, bass, pad, arp;
    uint16_t kick = 0, snare = 0, hat = 0; // 16-step patterns, bit i = step i
    std::array<int, 4> bassSteps{0, 6, 8, 12};
    uint32_t seed = 1;
};

// Deterministic choices for the composer.
class Dice {
  public:
    explicit Dice(uint32_t seed) : state_(seed * 2654435761u + 1u) {}
    int Roll(int sides) {
        state_ = state_ * 1664525u + 1013904223u;
        return int((state_ >> 16) % uint32_t(sides));
    }

  private:
    uint32_t state_;
};

int DegreeToMidi(const Style& style, int degree) {
    static constexpr int kMajor[] = {0, 2, 4, 5, 7, 9, 11};
    static constexpr int kMinor[] = {0, 2, 3, 5, 7, 8, 10};
    const int octave = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
    const int inOctave = degree - 7 * octave;
    return style.root + 12 * octave + (style.minor ? kMinor : kMajor)[inOctave];
}

bool IsChordTone(int offsetFromChordRoot) {
    const int m = ((offsetFromChordRoot % 7) + 7) % 7;
    return m == 0 || m == 2 || m == 4;
}

// A one-bar rhythm: note starts and lengths in eighth notes.
struct Rhythm {
    int count;
    std::array<std::array<int, 2>, 6> notes;
};
constexpr Rhythm kRhythms[] = {
    {5, {{{0, 2}, {2, 1}, {3, 1}, {4, 2}, {6, 2}}}},
    {6, {{{0, 1}, {1, 1}, {2, 2}, {4, 1}, {5, 1}, {6, 2}}}},
    {3, {{{0, 3}, {3, 1}, {4, 4}}}},
    {5, {{{0, 2}, {2, 2}, {4, 2}, {6, 1}, {7, 1}}}},
    {4, {{{0, 1}, {2, 1}, {3, 3}, {6, 2}}}},
};

// A two-bar motif as scale-degree offsets from each bar's chord root, so it can be
// replayed over other chords.
struct Motif {
    std::array<int, 2> rhythm{};
    std::array<std::array<int, 6>, 2> offsets{};
};

Motif MakeMotif(Dice& dice) {
    Motif motif;
    int offset = 2 * dice.Roll(3); // start on a chord tone
    for (int bar = 0; bar < 2; ++bar) {
        motif.rhythm[bar] = dice.Roll(int(std::size(kRhythms)));
        const Rhythm& rhythm = kRhythms[motif.rhythm[bar]];
        for (int n = 0; n < rhythm.count; ++n) {
            if (n > 0) {
                const int steps[] = {-2, -1, -1, 1, 1, 2, 0, 3};
                offset += steps[dice.Roll(8)];
            }
            // Notes on the beat land on chord tones; keep the line within an octave.
            if (rhythm.notes[n][0] % 2 == 0 && !IsChordTone(offset)) offset += offset > 3 ? -1 : 1;
            offset = std::clamp(offset, -2, 9);
            motif.offsets[bar][n] = offset;
        }
    }
    return motif;
}

void AddMotifBar(const Style& style, const Motif& motif, int motifBar, int songBar, int shift,
                 float velocity, Track& lead) {
    const Rhythm& rhythm = kRhythms[motif.rhythm[motifBar]];
    const int chord = style.progression[songBar % kPhraseBars];
    for (int n = 0; n < rhythm.count; ++n) {
        const int degree = chord + motif.offsets[motifBar][n] + shift;
        lead.notes.push_back({songBar * 4.0 + rhythm.notes[n][0] * 0.5,
                              rhythm.notes[n][1] * 0.5 * 0.9, float(DegreeToMidi(style, degree)),
                              velocity * (n == 0 ? 1.0f : 0.85f)});
    }
}

void ComposeMelody(const Style& style, Dice& dice, Track& lead) {
    const int phrases = style.bars / kPhraseBars;
    const Motif main = MakeMotif(dice);
    for (int phrase = 0; phrase < phrases; ++phrase) {
        // Middle phrases answer with a motif of their own, a little higher.
        const bool answer = phrase % 3 == 1;
        const Motif motif = answer ? MakeMotif(dice) : main;
        const int shift = 7 + (answer ? 2 : 0);
        const int first = phrase * kPhraseBars;
        for (int bar = 0; bar < 6; ++bar)
            AddMotifBar(style, motif, bar % 2, first + bar, shift, 1.0f, lead);
        // Cadence: a short pickup, then a long chord tone leading back round.
        AddMotifBar(style, MakeMotif(dice), 0, first + 6, shift, 0.9f, lead);
        const int lastChord = style.progression[kPhraseBars - 1];
        lead.notes.push_back({(first + 7) * 4.0, 3.2,
                              float(DegreeToMidi(style, lastChord + shift + 2 * dice.Roll(2))),
                              0.9f});
    }
}

void ComposeAccompaniment(const Style& style, Track& bass, Track& pad, Track& arp) {
    for (int bar = 0; bar < style.bars; ++bar) {
        const int chord = style.progression[bar % kPhraseBars];
        const double start = bar * 4.0;
        const int bassOffsets[] = {0, 0, 4, 7};
        for (int i = 0; i < 4; ++i)
            bass.notes.push_back({start + style.bassSteps[i] * 0.25, 0.45,
                                  float(DegreeToMidi(style, chord + bassOffsets[i]) - 24),
                                  i == 0 ? 1.0f : 0.8f});
        for (int tone = 0; tone < 3; ++tone)
            pad.notes.push_back({start, 3.9, float(DegreeToMidi(style, chord + 2 * tone)), 1.0f});
        const int arpOrder[] = {0, 2, 4, 7, 4, 2, 0, 2};
        for (int step = 0; step < 8; ++step)
            arp.notes.push_back({start + step * 0.5, 0.3,
                                 float(DegreeToMidi(style, chord + arpOrder[step]) + 12),
                                 step % 2 ? 0.7f : 1.0f});
    }
}

Voice KickVoice() {
    Voice v{.freq = 150.0f,
            .freqEnd = 45.0f,
            .glide = 0.08f,
            .env = {0.001f, 0.18f, 0.0f, 0.02f},
            .gain = 0.9f};
    return v;
}

Voice SnareVoice() {
    Voice v{.wave = Wave::Noise,
            .env = {0.001f, 0.12f, 0.0f, 0.03f},
            .filter = FilterMode::Bandpass,
            .cutoff = 2200.0f,
            .resonance = 0.3f,
            .gain = 0.45f};
    return v;
}

Voice HatVoice() {
    Voice v{.wave = Wave::Noise,
            .env = {0.001f, 0.03f, 0.0f, 0.01f},
            .filter = FilterMode::Highpass,
            .cutoff = 8000.0f,
            .gain = 0.25f,
            .pan = 0.3f};
    return v;
}

void ComposeDrums(const Style& style, Song& song) {
    struct Part {
        Voice voice;
        uint16_t pattern;
    };
    const Part parts[] = {
        {KickVoice(), style.kick}, {SnareVoice(), style.snare}, {HatVoice(), style.hat}};
    for (const Part& part : parts) {
        Track track{part.voice, {}};
        for (int bar = 0; bar < style.bars; ++bar)
            for (int step = 0; step < kStepsPerBar; ++step)
                if (part.pattern & (1u << step))
                    track.notes.push_back(
                        {bar * 4.0 + step * 0.25, 0.05, kUnpitched, step % 4 == 0 ? 1.0f : 0.7f});
        song.tracks.push_back(std::move(track));
    }
}

StereoBuffer Render(const Style& style) {
    Dice dice(style.seed);
    Song song;
    song.bpm = style.bpm;
    song.bars = style.bars;
    Track lead{style.lead, {}}, bass{style.bass, {}}, pad{style.pad, {}}, arp{style.arp, {}};
    ComposeMelody(style, dice, lead);
    ComposeAccompaniment(style, bass, pad, arp);
    song.tracks = {std::move(lead), std::move(bass), std::move(pad), std::move(arp)};
    ComposeDrums(style, song);
    return RenderLoop(song);
}

Voice Instrument(Wave wave, Envelope env, float cutoff, float gain, float pan = 0.0f) {
    Voice v{.wave = wave,
            .env = env,
            .filter = FilterMode::Lowpass,
            .cutoff = cutoff,
            .gain = gain,
            .pan = pan};
    return v;
}

Voice Pad(float cutoff, float gain) {
    Voice v = Instrument(Wave::Saw, {0.3f, 0.5f, 0.7f, 0.6f}, cutoff, gain);
    v.detuneCents = 12.0f;
    v.detuneMix = 0.5f;
    return v;
}

Voice Bass(Wave wave, float cutoff) {
    Voice v = Instrument(wave, {0.003f, 0.15f, 0.6f, 0.08f}, cutoff, 0.55f);
    v.resonance = 0.4f;
    return v;
}

Voice FmBell(float gain, float pan) {
    Voice v{.fmRatio = 2.0f,
            .fmIndex = 1.6f,
            .fmDecay = 4.0f,
            .env = {0.003f, 0.6f, 0.3f, 0.3f},
            .gain = gain,
            .pan = pan};
    return v;
}

} // namespace

StereoBuffer Title() {
    Style s;
    s.root = 60; // C major, bright and bouncy
    s.bpm = 112.0;
    s.bars = 24;
    s.progression = {0, 4, 5, 3, 0, 3, 4, 4};
    s.lead = Instrument(Wave::Square, {0.01f, 0.2f, 0.6f, 0.1f}, 3500.0f, 0.32f);
    s.lead.pulseWidth = 0.25f;
    s.lead.vibratoHz = 5.5f;
    s.lead.vibratoCents = 12.0f;
    s.bass = Bass(Wave::Triangle, 1200.0f);
    s.pad = Pad(1400.0f, 0.08f);
    s.arp = FmBell(0.12f, -0.4f);
    s.kick = 0x0101 | 0x0100;
    s.snare = 0x1010;
    s.hat = 0x4444;
    s.seed = 3;
    return Render(s);
}

StereoBuffer Level(int track) {
    Style s;
    switch (track) {
    case 1: // Zevader: spacey minor groove
        s.root = 57;
        s.minor = true;
        s.bpm = 120.0;
        s.bars = 24;
        s.progression = {0, 5, 2, 6, 0, 5, 3, 4};
        s.lead = FmBell(0.3f, 0.1f);
        s.bass = Bass(Wave::Saw, 700.0f);
        s.pad = Pad(900.0f, 0.1f);
        s.arp = Instrument(Wave::Square, {0.002f, 0.08f, 0.0f, 0.05f}, 2500.0f, 0.1f, 0.5f);
        s.kick = 0x1111;
        s.snare = 0x1010;
        s.hat = 0xAAAA;
        s.bassSteps = {0, 3, 8, 11};
        s.seed = 11;
        break;
    case 2: // Vegatari: easy-going marimba-like tune
        s.root = 65;
        s.bpm = 104.0;
        s.bars = 24;
        s.progression = {0, 5, 1, 4, 0, 5, 3, 4};
        s.lead = Instrument(Wave::Triangle, {0.002f, 0.3f, 0.2f, 0.15f}, 4000.0f, 0.45f);
        s.bass = Bass(Wave::Sine, 600.0f);
        s.pad = Pad(1100.0f, 0.07f);
        s.arp = FmBell(0.1f, 0.4f);
        s.kick = 0x0101;
        s.snare = 0x1010;
        s.hat = 0x5555;
        s.seed = 23;
        break;
    default: // Cartoonia: fast and cheeky
        s.root = 67;
        s.bpm = 140.0;
        s.bars = 32;
        s.progression = {0, 3, 1, 4, 0, 2, 3, 4};
        s.lead = Instrument(Wave::Saw, {0.005f, 0.15f, 0.5f, 0.08f}, 2800.0f, 0.22f);
        s.lead.detuneCents = 8.0f;
        s.lead.detuneMix = 0.4f;
        s.bass = Bass(Wave::Square, 900.0f);
        s.bass.pulseWidth = 0.3f;
        s.pad = Pad(1200.0f, 0.06f);
        s.arp = FmBell(0.1f, -0.4f);
        s.kick = 0x0111;
        s.snare = 0x1010;
        s.hat = 0xEEEE;
        s.bassSteps = {0, 4, 8, 12};
        s.seed = 37;
        break;
    }
    return Render(s);
}

} // namespace assetgen::tunes
