#include "sound/Effects.h"

namespace assetgen::effects {
namespace {

Envelope Pluck(float decay, float release = 0.05f) {
    return {0.002f, decay, 0.0f, release};
}

Voice Bell(float midi, float held, float gain) {
    Voice v;
    v.freq = NoteHz(midi);
    v.fmRatio = 3.5f;
    v.fmIndex = 2.2f;
    v.fmDecay = 6.0f;
    v.env = {0.002f, held, 0.0f, 0.2f};
    v.held = held;
    v.gain = gain;
    return v;
}

Voice NoiseBurst(float held, float cutoff, float cutoffEnd, FilterMode mode, float gain,
                 uint32_t seed) {
    Voice v;
    v.wave = Wave::Noise;
    v.env = Pluck(held, 0.03f);
    v.held = held;
    v.filter = mode;
    v.cutoff = cutoff;
    v.cutoffEnd = cutoffEnd;
    v.resonance = 0.4f;
    v.gain = gain;
    v.seed = seed;
    return v;
}

StereoBuffer Finish(StereoBuffer buffer, float peak = 0.85f) {
    Normalize(buffer, peak);
    return buffer;
}

} // namespace

StereoBuffer BreakBlock() {
    StereoBuffer out(FramesFor(0.45));
    // Crunch: three noise cracks falling in pitch, over a dull thump.
    for (int i = 0; i < 3; ++i)
        RenderVoice(
            NoiseBurst(0.08f, 3200.0f - 700.0f * i, 600.0f, FilterMode::Bandpass, 0.9f, 11u + i),
            out, 0.05 * i);
    Voice thump;
    thump.freq = 140.0f;
    thump.freqEnd = 50.0f;
    thump.glide = 0.15f;
    thump.env = Pluck(0.2f);
    thump.held = 0.2f;
    thump.gain = 0.8f;
    RenderVoice(thump, out, 0.0);
    return Finish(std::move(out));
}

StereoBuffer Click() {
    StereoBuffer out(FramesFor(0.08));
    Voice tick;
    tick.wave = Wave::Triangle;
    tick.freq = 1900.0f;
    tick.freqEnd = 1200.0f;
    tick.glide = 0.03f;
    tick.env = Pluck(0.035f, 0.01f);
    tick.held = 0.035f;
    tick.gain = 0.7f;
    RenderVoice(tick, out, 0.0);
    RenderVoice(NoiseBurst(0.012f, 6000.0f, 0.0f, FilterMode::Highpass, 0.3f, 7), out, 0.0);
    return Finish(std::move(out), 0.7f);
}

StereoBuffer Complete() {
    StereoBuffer out(FramesFor(2.2));
    // A bright major arpeggio landing on a held chord.
    const float notes[] = {72, 76, 79, 84, 88};
    for (int i = 0; i < 5; ++i) {
        Voice v = Bell(notes[i], 1.2f - 0.1f * i, 0.35f);
        v.pan = -0.5f + 0.25f * i;
        RenderVoice(v, out, 0.11 * i);
    }
    for (float note : {60.0f, 64.0f, 67.0f}) {
        Voice pad;
        pad.wave = Wave::Saw;
        pad.freq = NoteHz(note);
        pad.detuneCents = 9.0f;
        pad.detuneMix = 0.5f;
        pad.env = {0.05f, 0.4f, 0.6f, 0.6f};
        pad.held = 1.2f;
        pad.filter = FilterMode::Lowpass;
        pad.cutoff = 2500.0f;
        pad.cutoffEnd = 700.0f;
        pad.gain = 0.15f;
        RenderVoice(pad, out, 0.55);
    }
    Echo(out, 0.18f, 0.3f, 0.3f, false);
    return Finish(std::move(out));
}

StereoBuffer EggHatch() {
    StereoBuffer out(FramesFor(0.7));
    for (int i = 0; i < 4; ++i)
        RenderVoice(
            NoiseBurst(0.03f, 2500.0f + 400.0f * i, 0.0f, FilterMode::Bandpass, 0.6f, 21u + i), out,
            0.06 * i);
    Voice chirp;
    chirp.wave = Wave::Square;
    chirp.pulseWidth = 0.3f;
    chirp.freq = 700.0f;
    chirp.freqEnd = 1800.0f;
    chirp.glide = 0.2f;
    chirp.vibratoHz = 18.0f;
    chirp.vibratoCents = 60.0f;
    chirp.env = {0.01f, 0.1f, 0.6f, 0.1f};
    chirp.held = 0.2f;
    chirp.filter = FilterMode::Lowpass;
    chirp.cutoff = 3000.0f;
    chirp.gain = 0.35f;
    RenderVoice(chirp, out, 0.3);
    return Finish(std::move(out));
}

StereoBuffer Home(int colour) {
    StereoBuffer out(FramesFor(0.8));
    // Each colour has its own pair of notes a fifth apart, rising with the colour number,
    // so the four arrivals (and passcode keys) are told apart by ear.
    const float roots[] = {67, 69, 72, 74};
    const float root = roots[(colour - 1) & 3];
    RenderVoice(Bell(root, 0.35f, 0.5f), out, 0.0);
    RenderVoice(Bell(root + 7, 0.45f, 0.45f), out, 0.08);
    Voice bloop;
    bloop.freq = NoteHz(root - 12);
    bloop.freqEnd = NoteHz(root);
    bloop.glide = 0.08f;
    bloop.env = Pluck(0.15f);
    bloop.held = 0.15f;
    bloop.gain = 0.4f;
    RenderVoice(bloop, out, 0.0);
    return Finish(std::move(out));
}

StereoBuffer Kzubbo() {
    StereoBuffer out(FramesFor(0.9));
    // A cheeky "boing-oing": wobbling square through a vowel-like band filter.
    Voice boing;
    boing.wave = Wave::Square;
    boing.freq = 180.0f;
    boing.freqEnd = 420.0f;
    boing.glide = 0.5f;
    boing.vibratoHz = 11.0f;
    boing.vibratoCents = 140.0f;
    boing.env = {0.01f, 0.2f, 0.7f, 0.25f};
    boing.held = 0.55f;
    boing.filter = FilterMode::Bandpass;
    boing.cutoff = 700.0f;
    boing.cutoffEnd = 1600.0f;
    boing.resonance = 0.7f;
    boing.gain = 0.9f;
    RenderVoice(boing, out, 0.0);
    Voice body = boing;
    body.filter = FilterMode::Lowpass;
    body.cutoff = 900.0f;
    body.cutoffEnd = 0.0f;
    body.gain = 0.3f;
    RenderVoice(body, out, 0.0);
    return Finish(std::move(out));
}

StereoBuffer KRotate() {
    StereoBuffer out(FramesFor(0.3));
    // A ratchet: five quick clicks climbing in pitch.
    for (int i = 0; i < 5; ++i) {
        Voice tick;
        tick.wave = Wave::Square;
        tick.freq = 900.0f + 180.0f * i;
        tick.env = Pluck(0.018f, 0.01f);
        tick.held = 0.018f;
        tick.filter = FilterMode::Bandpass;
        tick.cutoff = 2000.0f + 300.0f * i;
        tick.resonance = 0.5f;
        tick.gain = 0.7f;
        tick.pan = -0.3f + 0.15f * i;
        RenderVoice(tick, out, 0.045 * i);
    }
    return Finish(std::move(out), 0.75f);
}

StereoBuffer Launch() {
    StereoBuffer out(FramesFor(3.0));
    Voice roar = NoiseBurst(2.3f, 300.0f, 4000.0f, FilterMode::Lowpass, 0.9f, 31);
    roar.env = {0.3f, 0.5f, 0.8f, 0.6f};
    roar.resonance = 0.3f;
    RenderVoice(roar, out, 0.0);
    Voice rumble;
    rumble.wave = Wave::Saw;
    rumble.freq = 45.0f;
    rumble.freqEnd = 110.0f;
    rumble.glide = 2.5f;
    rumble.env = {0.2f, 0.6f, 0.7f, 0.6f};
    rumble.held = 2.2f;
    rumble.filter = FilterMode::Lowpass;
    rumble.cutoff = 400.0f;
    rumble.gain = 0.5f;
    RenderVoice(rumble, out, 0.0);
    Voice whistle;
    whistle.wave = Wave::Sine;
    whistle.freq = 400.0f;
    whistle.freqEnd = 2400.0f;
    whistle.glide = 2.4f;
    whistle.env = {0.5f, 0.5f, 0.6f, 0.5f};
    whistle.held = 2.2f;
    whistle.gain = 0.15f;
    RenderVoice(whistle, out, 0.2);
    return Finish(std::move(out));
}

StereoBuffer LetsDoIt() {
    StereoBuffer out(FramesFor(1.0));
    // Three "syllables" with the speech rhythm of the phrase, each a buzzy tone through a
    // different vowel band, ending high like a cheer.
    struct Syllable {
        float start, held, midi, vowelHz;
    };
    const Syllable syllables[] = {
        {0.0f, 0.14f, 62, 600}, {0.18f, 0.12f, 64, 450}, {0.34f, 0.4f, 69, 2200}};
    for (const Syllable& s : syllables) {
        Voice voiced;
        voiced.wave = Wave::Saw;
        voiced.freq = NoteHz(s.midi);
        voiced.freqEnd = NoteHz(s.midi + 2);
        voiced.glide = s.held;
        voiced.vibratoHz = 6.0f;
        voiced.vibratoCents = 20.0f;
        voiced.env = {0.01f, 0.05f, 0.8f, 0.08f};
        voiced.held = s.held;
        voiced.filter = FilterMode::Bandpass;
        voiced.cutoff = s.vowelHz;
        voiced.resonance = 0.75f;
        voiced.gain = 1.0f;
        RenderVoice(voiced, out, s.start);
        Voice low = voiced;
        low.filter = FilterMode::Lowpass;
        low.cutoff = 500.0f;
        low.gain = 0.4f;
        RenderVoice(low, out, s.start);
    }
    RenderVoice(Bell(81, 0.3f, 0.3f), out, 0.5);
    return Finish(std::move(out));
}

StereoBuffer Pop() {
    StereoBuffer out(FramesFor(0.2));
    Voice pop;
    pop.freq = 1300.0f;
    pop.freqEnd = 220.0f;
    pop.glide = 0.06f;
    pop.env = Pluck(0.08f, 0.02f);
    pop.held = 0.08f;
    pop.gain = 0.9f;
    RenderVoice(pop, out, 0.0);
    RenderVoice(NoiseBurst(0.01f, 4000.0f, 0.0f, FilterMode::Bandpass, 0.4f, 41), out, 0.0);
    return Finish(std::move(out));
}

StereoBuffer Prompt() {
    StereoBuffer out(FramesFor(1.1));
    // Two-tone attention call, the second note answering a fourth higher.
    RenderVoice(Bell(76, 0.35f, 0.5f), out, 0.0);
    RenderVoice(Bell(81, 0.6f, 0.5f), out, 0.22);
    Voice hum;
    hum.wave = Wave::Triangle;
    hum.freq = NoteHz(57);
    hum.env = {0.02f, 0.3f, 0.5f, 0.3f};
    hum.held = 0.6f;
    hum.gain = 0.3f;
    RenderVoice(hum, out, 0.0);
    Echo(out, 0.15f, 0.25f, 0.25f, false);
    return Finish(std::move(out));
}

StereoBuffer Put() {
    StereoBuffer out(FramesFor(0.18));
    Voice thunk;
    thunk.wave = Wave::Triangle;
    thunk.freq = 320.0f;
    thunk.freqEnd = 150.0f;
    thunk.glide = 0.05f;
    thunk.env = Pluck(0.1f, 0.03f);
    thunk.held = 0.1f;
    thunk.gain = 0.9f;
    RenderVoice(thunk, out, 0.0);
    RenderVoice(NoiseBurst(0.015f, 2500.0f, 0.0f, FilterMode::Bandpass, 0.35f, 51), out, 0.0);
    return Finish(std::move(out), 0.75f);
}

StereoBuffer Select() {
    StereoBuffer out(FramesFor(1.3));
    Voice sweep = NoiseBurst(0.5f, 400.0f, 6000.0f, FilterMode::Bandpass, 0.5f, 61);
    sweep.env = {0.3f, 0.1f, 0.5f, 0.2f};
    sweep.resonance = 0.7f;
    RenderVoice(sweep, out, 0.0);
    const float chord[] = {67, 71, 74};
    for (int i = 0; i < 3; ++i) {
        Voice v = Bell(chord[i], 0.6f, 0.35f);
        v.pan = -0.4f + 0.4f * i;
        RenderVoice(v, out, 0.4 + 0.07 * i);
    }
    Echo(out, 0.2f, 0.3f, 0.3f, false);
    return Finish(std::move(out));
}

StereoBuffer Slide() {
    StereoBuffer out(FramesFor(0.7));
    // A descending slide whistle.
    Voice whistle;
    whistle.freq = 1800.0f;
    whistle.freqEnd = 300.0f;
    whistle.glide = 0.55f;
    whistle.vibratoHz = 7.0f;
    whistle.vibratoCents = 25.0f;
    whistle.env = {0.02f, 0.2f, 0.7f, 0.1f};
    whistle.held = 0.55f;
    whistle.gain = 0.6f;
    RenderVoice(whistle, out, 0.0);
    Voice air = NoiseBurst(0.55f, 3000.0f, 800.0f, FilterMode::Bandpass, 0.15f, 71);
    air.env = {0.02f, 0.2f, 0.7f, 0.1f};
    RenderVoice(air, out, 0.0);
    return Finish(std::move(out));
}

StereoBuffer Time() {
    StereoBuffer out(FramesFor(1.0));
    // Tick, tock, then a bright ding.
    for (int i = 0; i < 2; ++i) {
        Voice tick;
        tick.wave = Wave::Square;
        tick.freq = i == 0 ? 1500.0f : 1100.0f;
        tick.env = Pluck(0.03f, 0.01f);
        tick.held = 0.03f;
        tick.filter = FilterMode::Bandpass;
        tick.cutoff = tick.freq;
        tick.resonance = 0.6f;
        tick.gain = 0.6f;
        RenderVoice(tick, out, 0.12 * i);
    }
    RenderVoice(Bell(88, 0.6f, 0.5f), out, 0.26);
    RenderVoice(Bell(95, 0.5f, 0.25f), out, 0.26);
    return Finish(std::move(out));
}

StereoBuffer Transport() {
    StereoBuffer out(FramesFor(0.9));
    // Sci-fi warble: a rising FM tone with fast vibrato, mirrored falling in the other ear.
    for (int side = 0; side < 2; ++side) {
        Voice warble;
        warble.freq = side == 0 ? 300.0f : 1500.0f;
        warble.freqEnd = side == 0 ? 1500.0f : 300.0f;
        warble.glide = 0.6f;
        warble.fmRatio = 1.5f;
        warble.fmIndex = 3.0f;
        warble.fmDecay = 2.0f;
        warble.vibratoHz = 22.0f;
        warble.vibratoCents = 80.0f;
        warble.env = {0.05f, 0.2f, 0.7f, 0.2f};
        warble.held = 0.6f;
        warble.gain = 0.45f;
        warble.pan = side == 0 ? -0.6f : 0.6f;
        RenderVoice(warble, out, 0.0);
    }
    return Finish(std::move(out));
}

StereoBuffer Tube() {
    StereoBuffer out(FramesFor(0.6));
    // An upward whoosh with bubbles.
    Voice whoosh = NoiseBurst(0.45f, 500.0f, 5000.0f, FilterMode::Bandpass, 0.6f, 81);
    whoosh.env = {0.08f, 0.2f, 0.6f, 0.1f};
    whoosh.resonance = 0.6f;
    RenderVoice(whoosh, out, 0.0);
    for (int i = 0; i < 4; ++i) {
        Voice bubble;
        bubble.freq = 500.0f + 150.0f * i;
        bubble.freqEnd = bubble.freq * 2.0f;
        bubble.glide = 0.05f;
        bubble.env = Pluck(0.05f, 0.02f);
        bubble.held = 0.05f;
        bubble.gain = 0.3f;
        bubble.pan = i % 2 ? 0.4f : -0.4f;
        RenderVoice(bubble, out, 0.05 + 0.09 * i);
    }
    return Finish(std::move(out));
}

} // namespace assetgen::effects
