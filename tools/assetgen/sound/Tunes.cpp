#include "sound/Tunes.h"

#include "sound/Sequencer.h"

#include <algorithm>
#include <array>
#include <cstdlib>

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
    Voice lead, counter, bass, pad, arp;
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

// What a phrase does with the tune: the opening statement, an answer with a motif of its
// own, or the statement again with its second half varied and a counter-melody over it.
enum class PhraseRole { Statement, Answer, Return };

PhraseRole RoleOf(int phrase) {
    if (phrase == 0) return PhraseRole::Statement;
    return phrase % 2 == 1 ? PhraseRole::Answer : PhraseRole::Return;
}

// The motif with the same rhythm and a new contour: its steps turned upside down around
// the first note and lifted by a third, so it is heard as the same idea going elsewhere.
Motif Vary(const Motif& motif, Dice& dice) {
    Motif varied = motif;
    const int pivot = motif.offsets[0][0];
    const int lift = 2 * (1 + dice.Roll(2));
    for (int bar = 0; bar < 2; ++bar)
        for (int& offset : varied.offsets[bar]) {
            offset = std::clamp(2 * pivot - offset + lift, -2, 9);
            if (!IsChordTone(offset) && dice.Roll(2) == 0) offset += 1;
        }
    return varied;
}

void ComposeMelody(const Style& style, Dice& dice, Track& lead) {
    const int phrases = style.bars / kPhraseBars;
    const Motif main = MakeMotif(dice);
    const Motif varied = Vary(main, dice);
    for (int phrase = 0; phrase < phrases; ++phrase) {
        const PhraseRole role = RoleOf(phrase);
        const Motif motif = role == PhraseRole::Answer ? MakeMotif(dice) : main;
        const int shift = 7 + (role == PhraseRole::Answer ? 2 : 0);
        const int first = phrase * kPhraseBars;
        for (int bar = 0; bar < 6; ++bar) {
            // The progressions come back to the tonic halfway through the phrase; there the
            // motif moves a step up (a sequence) or, in a returning phrase, is varied, so
            // the two halves are not heard alike.
            const bool secondHalf = bar >= 4;
            const Motif& played = role == PhraseRole::Return && secondHalf ? varied : motif;
            const int lift = secondHalf && role != PhraseRole::Return ? 1 : 0;
            AddMotifBar(style, played, bar % 2, first + bar, shift + lift, 1.0f, lead);
        }
        // Cadence: a short pickup, then a long chord tone leading back round.
        AddMotifBar(style, MakeMotif(dice), 0, first + 6, shift, 0.9f, lead);
        const int lastChord = style.progression[kPhraseBars - 1];
        lead.notes.push_back({(first + 7) * 4.0, 3.2,
                              float(DegreeToMidi(style, lastChord + shift + 2 * dice.Roll(2))),
                              0.9f});
    }
}

// A slow second line in half notes under the lead, on the chord's third and fifth, moving
// by the smaller step; it joins from the second phrase on.
void ComposeCounterMelody(const Style& style, Track& counter) {
    int previous = 4;
    for (int bar = kPhraseBars; bar < style.bars; ++bar) {
        const int chord = style.progression[bar % kPhraseBars];
        for (int half = 0; half < 2; ++half) {
            const int candidates[] = {chord + 2, chord + 4, chord + 2 - 7, chord + 4 - 7};
            int best = candidates[0];
            for (int c : candidates)
                if (std::abs(c + half - previous) < std::abs(best + half - previous)) best = c;
            best += half; // a passing step in the second half keeps the line moving
            previous = best;
            counter.notes.push_back({bar * 4.0 + half * 2.0, 1.8,
                                     float(DegreeToMidi(style, best + 7)), half ? 0.8f : 1.0f});
        }
    }
}

// The pad's three chord tones are spread across the stereo field, one track each.
constexpr float kPadPans[] = {-0.75f, 0.0f, 0.75f};

void ComposeAccompaniment(const Style& style, Track& bass, std::array<Track, 3>& pads, Track& arp) {
    for (int bar = 0; bar < style.bars; ++bar) {
        const int chord = style.progression[bar % kPhraseBars];
        const PhraseRole role = RoleOf(bar / kPhraseBars);
        const double start = bar * 4.0;
        // The answer walks the bass up in octaves; the return adds a passing note.
        const std::array<int, 4> bassOffsets = role == PhraseRole::Answer ? std::array{0, 7, 4, 7}
                                               : role == PhraseRole::Return
                                                   ? std::array{0, 0, 4, 5}
                                                   : std::array{0, 0, 4, 7};
        for (int i = 0; i < 4; ++i)
            bass.notes.push_back({start + style.bassSteps[i] * 0.25, 0.45,
                                  float(DegreeToMidi(style, chord + bassOffsets[i]) - 24),
                                  i == 0 ? 1.0f : 0.8f});
        for (int tone = 0; tone < 3; ++tone)
            pads[std::size_t(tone)].notes.push_back(
                {start, 3.9, float(DegreeToMidi(style, chord + 2 * tone)), 1.0f});
        // Each half phrase has its own arpeggio figure; in the return every other step is
        // left out so the counter-melody has room.
        static constexpr int kFigures[4][8] = {{0, 2, 4, 7, 4, 2, 0, 2},
                                               {7, 4, 2, 0, 2, 4, 7, 9},
                                               {0, 4, 2, 7, 4, 9, 7, 4},
                                               {9, 7, 4, 2, 4, 2, 0, -1}};
        const int half = bar / 4;
        const int(&figure)[8] = kFigures[(half + half / 4) % 4];
        for (int step = 0; step < 8; ++step) {
            if (role == PhraseRole::Return && step % 2) continue;
            const int degree = figure[step];
            arp.notes.push_back({start + step * 0.5, 0.3,
                                 float(DegreeToMidi(style, chord + degree) + 12),
                                 step % 2 ? 0.7f : 1.0f});
        }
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
            .gain = 0.45f,
            .pan = -0.15f};
    return v;
}

Voice HatVoice() {
    Voice v{.wave = Wave::Noise,
            .env = {0.001f, 0.03f, 0.0f, 0.01f},
            .filter = FilterMode::Highpass,
            .cutoff = 8000.0f,
            .gain = 0.25f,
            .pan = 0.45f};
    return v;
}

void ComposeDrums(const Style& style, Song& song) {
    // The last bar of every phrase ends in a fill, on the last beat's sixteenths or, every
    // other phrase, in a dotted run across the second half.
    constexpr uint16_t kFillSnares[] = {0xE810, 0xA490};
    // The hats change every half phrase: as written, doubled, and moved off the beat.
    const uint16_t busyHat = uint16_t(style.hat | (style.hat << 1) | 0x1111);
    const uint16_t offbeatHat = uint16_t(style.hat << 2 | style.hat >> 14);
    // The return adds a pushed kick before the third beat.
    const uint16_t pushedKick = uint16_t(style.kick | 0x0080);
    struct Part {
        Voice voice;
        std::array<uint16_t, 3> halves; // taken in turn, one per half phrase
        std::array<uint16_t, 2> fills;
    };
    const Part parts[] = {
        {KickVoice(),
         {style.kick, style.kick, pushedKick},
         {uint16_t(style.kick & 0x00FF), uint16_t(style.kick & 0x00FF)}},
        {SnareVoice(), {style.snare, style.snare, style.snare}, {kFillSnares[0], kFillSnares[1]}},
        {HatVoice(),
         {style.hat, busyHat, offbeatHat},
         {uint16_t(style.hat & 0x00FF), uint16_t(style.hat & 0x0F0F)}}};
    for (const Part& part : parts) {
        Track track{part.voice, {}};
        for (int bar = 0; bar < style.bars; ++bar) {
            const bool fill = bar % kPhraseBars == kPhraseBars - 1;
            const int role = int(RoleOf(bar / kPhraseBars));
            const uint16_t pattern = fill ? part.fills[std::size_t(bar / kPhraseBars % 2)]
                                          : part.halves[std::size_t((role + bar / 4) % 3)];
            for (int step = 0; step < kStepsPerBar; ++step)
                if (pattern & (1u << step))
                    track.notes.push_back(
                        {bar * 4.0 + step * 0.25, 0.05, kUnpitched, step % 4 == 0 ? 1.0f : 0.7f});
        }
        song.tracks.push_back(std::move(track));
    }
}

StereoBuffer Render(const Style& style) {
    Dice dice(style.seed);
    Song song;
    song.bpm = style.bpm;
    song.bars = style.bars;
    song.pingPong = true;
    song.echoMix = 0.3f;
    Track lead{style.lead, {}}, bass{style.bass, {}}, arp{style.arp, {}};
    Track counter{style.counter, {}};
    std::array<Track, 3> pads;
    for (std::size_t tone = 0; tone < pads.size(); ++tone) {
        pads[tone].instrument = style.pad;
        pads[tone].instrument.pan = kPadPans[tone];
    }
    ComposeMelody(style, dice, lead);
    ComposeCounterMelody(style, counter);
    ComposeAccompaniment(style, bass, pads, arp);
    song.tracks = {std::move(lead), std::move(counter), std::move(bass), std::move(arp)};
    for (Track& pad : pads)
        song.tracks.push_back(std::move(pad));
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

// The counter-melody: a soft, slow-speaking voice off to one side.
Voice Counter(Wave wave, float cutoff, float gain, float pan) {
    Voice v = Instrument(wave, {0.06f, 0.4f, 0.6f, 0.4f}, cutoff, gain, pan);
    v.vibratoHz = 4.5f;
    v.vibratoCents = 8.0f;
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
    s.lead = Instrument(Wave::Square, {0.01f, 0.2f, 0.6f, 0.1f}, 3500.0f, 0.4f);
    s.lead.pulseWidth = 0.25f;
    s.lead.vibratoHz = 5.5f;
    s.lead.vibratoCents = 12.0f;
    s.bass = Bass(Wave::Triangle, 1200.0f);
    s.pad = Pad(1400.0f, 0.07f);
    s.arp = FmBell(0.12f, -0.65f);
    s.counter = Counter(Wave::Triangle, 2500.0f, 0.22f, 0.6f);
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
        s.lead = FmBell(0.45f, 0.0f);
        s.bass = Bass(Wave::Saw, 700.0f);
        s.pad = Pad(900.0f, 0.08f);
        s.arp = Instrument(Wave::Square, {0.002f, 0.08f, 0.0f, 0.05f}, 2500.0f, 0.1f, 0.65f);
        s.counter = Counter(Wave::Saw, 1400.0f, 0.14f, -0.6f);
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
        s.lead = Instrument(Wave::Triangle, {0.002f, 0.3f, 0.2f, 0.15f}, 4000.0f, 0.55f);
        s.bass = Bass(Wave::Sine, 600.0f);
        s.pad = Pad(1100.0f, 0.06f);
        s.arp = FmBell(0.1f, 0.65f);
        s.counter = Counter(Wave::Sine, 3000.0f, 0.25f, -0.6f);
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
        s.lead = Instrument(Wave::Saw, {0.005f, 0.15f, 0.5f, 0.08f}, 2800.0f, 0.4f);
        s.lead.detuneCents = 8.0f;
        s.lead.detuneMix = 0.4f;
        s.bass = Bass(Wave::Square, 900.0f);
        s.bass.pulseWidth = 0.3f;
        s.pad = Pad(1200.0f, 0.05f);
        s.arp = FmBell(0.1f, -0.65f);
        s.counter = Counter(Wave::Square, 1800.0f, 0.12f, 0.6f);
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
