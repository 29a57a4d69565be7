/*
 * Synthesises each sound effect by rendering a few Voice descriptions into one StereoBuffer at
 * chosen start times and then peak-normalising it. The helpers Pluck, Bell and NoiseBurst build
 * the recurring parts: a percussive envelope, a decaying FM bell and a filtered, seeded noise
 * crack. Each effect sizes its buffer up front, but RenderVoice lengthens the buffer to fit any
 * voice that runs past it when wrap is off, and Echo, called unlooped, adds room for its repeats.
 * Finish must come last, since it soft-clips overshoots and rescales the whole mix.
 */
#include "sound/Effects.h"

namespace assetgen::effects {
namespace {

// Percussive envelope: a 2 ms rise, then a fall toward zero over decay seconds with no sustain.
// Release only matters when held is shorter than decay.
Envelope Pluck(float decay, float release = 0.05f) {
    return {0.002f, decay, 0.0f, release};
}

// FM bell: the modulator runs at 3.5 times the note, a non-integer ratio that gives the metallic
// tone. Its index falls as 2.2·e^(−6t), so by 0.5 s it is about 0.11 and the bell has settled
// close to a pure sine. Decay equals held, so the level falls almost to silence across held, and
// the small remainder fades over 0.2 s.
Voice Bell(float midi, float held, float gain) {
    Voice v{.freq = NoteHz(midi),
            .fmRatio = 3.5f,
            .fmIndex = 2.2f,
            .fmDecay = 6.0f,
            .env = {0.002f, held, 0.0f, 0.2f},
            .held = held,
            .gain = gain};
    return v;
}

// Filtered noise crack. A given seed always gives the same noise, so files are reproducible, and
// distinct seeds keep layered bursts from being copies of each other. The cutoff sweeps from
// cutoff to cutoffEnd across the voice; a cutoffEnd of 0 leaves it fixed.
Voice NoiseBurst(float held, float cutoff, float cutoffEnd, FilterMode mode, float gain,
                 uint32_t seed) {
    Voice v{.wave = Wave::Noise,
            .env = Pluck(held, 0.03f),
            .held = held,
            .filter = mode,
            .cutoff = cutoff,
            .cutoffEnd = cutoffEnd,
            .resonance = 0.4f,
            .gain = gain,
            .seed = seed};
    return v;
}

// Must be the last step: it bends any sample past ±1 with tanh, then scales the buffer so its
// loudest sample equals peak.
StereoBuffer Finish(StereoBuffer buffer, float peak = 0.85f) {
    Normalize(buffer, peak);
    return buffer;
}

} // namespace

StereoBuffer BreakBlock() {
    // The loop below places cracks at 0, 0.05 and 0.1 s, with bands starting at 3200, 2500 and
    // 1800 Hz and all sweeping down to 600 Hz. Seeds 11 to 13 keep the three noises distinct.
    StereoBuffer out(FramesFor(0.45));
    // Crunch: three noise cracks falling in pitch, over a dull thump.
    for (int i = 0; i < 3; ++i)
        RenderVoice(
            NoiseBurst(0.08f, 3200.0f - 700.0f * i, 600.0f, FilterMode::Bandpass, 0.9f, 11u + i),
            out, 0.05 * i);
    // Glides from 140 to 50 Hz over its first 0.15 s, then stays at 50 Hz until it fades.
    Voice thump{.freq = 140.0f,
                .freqEnd = 50.0f,
                .glide = 0.15f,
                .env = Pluck(0.2f),
                .held = 0.2f,
                .gain = 0.8f};
    RenderVoice(thump, out, 0.0);
    return Finish(std::move(out));
}

StereoBuffer Click() {
    StereoBuffer out(FramesFor(0.1));
    // A crisp button tick with a short pitched ring after it, so the small sound still
    // has body enough to be heard.
    Voice tick{.wave = Wave::Triangle,
               .freq = 1900.0f,
               .freqEnd = 1200.0f,
               .glide = 0.03f,
               .env = Pluck(0.035f, 0.01f),
               .held = 0.035f,
               .gain = 0.7f};
    RenderVoice(tick, out, 0.0);
    Voice ring{.freq = 2400.0f, .env = Pluck(0.07f, 0.02f), .held = 0.07f, .gain = 0.35f};
    // Starts 4 ms after the tick, so the ring is heard as its tail.
    RenderVoice(ring, out, 0.004);
    // A 12 ms hiss above a fixed 6 kHz highpass (cutoffEnd 0) sharpens the edge of the click.
    RenderVoice(NoiseBurst(0.012f, 6000.0f, 0.0f, FilterMode::Highpass, 0.3f, 7), out, 0.0);
    return Finish(std::move(out), 0.7f);
}

StereoBuffer Complete() {
    StereoBuffer out(FramesFor(2.2));
    // A bright major arpeggio landing on a held chord.
    const float notes[] = {72, 76, 79, 84, 88};
    // Notes enter 0.11 s apart. Each is held 0.1 s less than the last (1.2 down to 0.8 s) and
    // panned one step further right, from −0.5 to +0.5.
    for (int i = 0; i < 5; ++i) {
        Voice v = Bell(notes[i], 1.2f - 0.1f * i, 0.35f);
        v.pan = -0.5f + 0.25f * i;
        RenderVoice(v, out, 0.11 * i);
    }
    // The C major pad enters at 0.55 s, just after the fifth arpeggio note at 0.44 s. detuneMix
    // 0.5 blends in a second saw, 9 cents sharp, at equal weight.
    for (float note : {60.0f, 64.0f, 67.0f}) {
        Voice pad{.wave = Wave::Saw,
                  .freq = NoteHz(note),
                  .detuneCents = 9.0f,
                  .detuneMix = 0.5f,
                  .env = {0.05f, 0.4f, 0.6f, 0.6f},
                  .held = 1.2f,
                  .filter = FilterMode::Lowpass,
                  .cutoff = 2500.0f,
                  .cutoffEnd = 700.0f,
                  .gain = 0.15f};
        RenderVoice(pad, out, 0.55);
    }
    // Unlooped echo grows the buffer: log(1e-4/0.3)/log(0.3) ≈ 6.65, which rounds up to 7, plus
    // one gives 8 repeats, so 8 × 0.18 s ≈ 1.44 s is added.
    Echo(out, 0.18f, 0.3f, 0.3f, false);
    return Finish(std::move(out));
}

StereoBuffer EggHatch() {
    StereoBuffer out(FramesFor(0.7));
    // Four cracks 60 ms apart, each band 400 Hz higher than the last, from 2500 to 3700 Hz.
    for (int i = 0; i < 4; ++i)
        RenderVoice(
            NoiseBurst(0.03f, 2500.0f + 400.0f * i, 0.0f, FilterMode::Bandpass, 0.6f, 21u + i), out,
            0.06 * i);
    // Enters at 0.3 s, after the cracks, rising from 700 to 1800 Hz with an 18 Hz wobble of ±60
    // cents.
    Voice chirp{.wave = Wave::Square,
                .pulseWidth = 0.3f,
                .freq = 700.0f,
                .freqEnd = 1800.0f,
                .glide = 0.2f,
                .vibratoHz = 18.0f,
                .vibratoCents = 60.0f,
                .env = {0.01f, 0.1f, 0.6f, 0.1f},
                .held = 0.2f,
                .filter = FilterMode::Lowpass,
                .cutoff = 3000.0f,
                .gain = 0.35f};
    RenderVoice(chirp, out, 0.3);
    return Finish(std::move(out));
}

StereoBuffer Home(int colour) {
    StereoBuffer out(FramesFor(0.8));
    // Each colour has its own pair of notes a fifth apart, rising with the colour number,
    // so the four arrivals (and passcode keys) are told apart by ear.
    const float roots[] = {67, 69, 72, 74};
    // (colour − 1) & 3 keeps the index in 0..3 for any colour. Colour 1 gives MIDI 67 (about 392
    // Hz) and colour 4 gives 74; colour 0 wraps to 74 and colour 5 back to 67.
    const float root = roots[(colour - 1) & 3];
    RenderVoice(Bell(root, 0.35f, 0.5f), out, 0.0);
    RenderVoice(Bell(root + 7, 0.45f, 0.45f), out, 0.08);
    // Starts an octave under the root and slides up to it in 80 ms, beneath the first chime.
    Voice bloop{.freq = NoteHz(root - 12),
                .freqEnd = NoteHz(root),
                .glide = 0.08f,
                .env = Pluck(0.15f),
                .held = 0.15f,
                .gain = 0.4f};
    RenderVoice(bloop, out, 0.0);
    return Finish(std::move(out));
}

StereoBuffer Kzubbo() {
    StereoBuffer out(FramesFor(0.9));
    // A cheeky "boing-oing": wobbling square through a vowel-like band filter.
    Voice boing{.wave = Wave::Square,
                .freq = 180.0f,
                .freqEnd = 420.0f,
                .glide = 0.5f,
                .vibratoHz = 11.0f,
                .vibratoCents = 140.0f,
                .env = {0.01f, 0.2f, 0.7f, 0.25f},
                .held = 0.55f,
                .filter = FilterMode::Bandpass,
                .cutoff = 700.0f,
                .cutoffEnd = 1600.0f,
                .resonance = 0.7f,
                .gain = 0.9f};
    RenderVoice(boing, out, 0.0);
    // A copy of the boing through a fixed 900 Hz lowpass (cutoffEnd 0 stops the sweep) adds body
    // under the narrow resonant band. Both start at 0, so they stay in step.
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
        // Tick i rises 180 Hz in pitch (900 to 1620 Hz) and 300 Hz in band (2000 to 3200 Hz) per
        // step. It moves from −0.3 to +0.3 in pan and starts 45 ms after the one before.
        Voice tick{.wave = Wave::Square,
                   .freq = 900.0f + 180.0f * i,
                   .env = Pluck(0.018f, 0.01f),
                   .held = 0.018f,
                   .filter = FilterMode::Bandpass,
                   .cutoff = 2000.0f + 300.0f * i,
                   .resonance = 0.5f,
                   .gain = 0.7f,
                   .pan = -0.3f + 0.15f * i};
        RenderVoice(tick, out, 0.045 * i);
    }
    return Finish(std::move(out), 0.75f);
}

StereoBuffer Launch() {
    StereoBuffer out(FramesFor(3.0));
    // A 2.3 s noise roar whose lowpass opens from 300 to 4000 Hz. Its pluck envelope is replaced
    // by a 0.3 s attack and a 0.8 sustain, so it swells instead of cracking.
    Voice roar = NoiseBurst(2.3f, 300.0f, 4000.0f, FilterMode::Lowpass, 0.9f, 31);
    roar.env = {0.3f, 0.5f, 0.8f, 0.6f};
    roar.resonance = 0.3f;
    RenderVoice(roar, out, 0.0);
    // The glide (2.5 s) is longer than the hold (2.2 s), so the rumble is still climbing toward
    // 110 Hz when its hold ends.
    Voice rumble{.wave = Wave::Saw,
                 .freq = 45.0f,
                 .freqEnd = 110.0f,
                 .glide = 2.5f,
                 .env = {0.2f, 0.6f, 0.7f, 0.6f},
                 .held = 2.2f,
                 .filter = FilterMode::Lowpass,
                 .cutoff = 400.0f,
                 .gain = 0.5f};
    RenderVoice(rumble, out, 0.0);
    // Enters at 0.2 s as a thin sine rising from 400 to 2400 Hz above the roar.
    Voice whistle{.wave = Wave::Sine,
                  .freq = 400.0f,
                  .freqEnd = 2400.0f,
                  .glide = 2.4f,
                  .env = {0.5f, 0.5f, 0.6f, 0.5f},
                  .held = 2.2f,
                  .gain = 0.15f};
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
    // Each row gives the start time, held time, MIDI pitch and vowel band centre. The last
    // syllable is the longest, highest and brightest.
    const Syllable syllables[] = {
        {0.0f, 0.14f, 62, 600}, {0.18f, 0.12f, 64, 450}, {0.34f, 0.4f, 69, 2200}};
    for (const Syllable& s : syllables) {
        // Glide equals held, so each syllable rises two semitones across exactly its own length.
        Voice voiced{.wave = Wave::Saw,
                     .freq = NoteHz(s.midi),
                     .freqEnd = NoteHz(s.midi + 2),
                     .glide = s.held,
                     .vibratoHz = 6.0f,
                     .vibratoCents = 20.0f,
                     .env = {0.01f, 0.05f, 0.8f, 0.08f},
                     .held = s.held,
                     .filter = FilterMode::Bandpass,
                     .cutoff = s.vowelHz,
                     .resonance = 0.75f,
                     .gain = 1.0f};
        RenderVoice(voiced, out, s.start);
        // A copy through a 500 Hz lowpass puts back the low body that the resonant band strips
        // away.
        Voice low = voiced;
        low.filter = FilterMode::Lowpass;
        low.cutoff = 500.0f;
        low.gain = 0.4f;
        RenderVoice(low, out, s.start);
    }
    // A bell at MIDI 81 lands at 0.5 s on top of the last syllable.
    RenderVoice(Bell(81, 0.3f, 0.3f), out, 0.5);
    return Finish(std::move(out));
}

StereoBuffer Pop() {
    StereoBuffer out(FramesFor(0.2));
    // Falls from 1300 to 220 Hz in 60 ms. The noise burst under it adds a 10 ms snap around 4 kHz.
    Voice pop{.freq = 1300.0f,
              .freqEnd = 220.0f,
              .glide = 0.06f,
              .env = Pluck(0.08f, 0.02f),
              .held = 0.08f,
              .gain = 0.9f};
    RenderVoice(pop, out, 0.0);
    RenderVoice(NoiseBurst(0.01f, 4000.0f, 0.0f, FilterMode::Bandpass, 0.4f, 41), out, 0.0);
    return Finish(std::move(out));
}

StereoBuffer Prompt() {
    StereoBuffer out(FramesFor(1.1));
    // Two-tone attention call, the second note answering a fourth higher.
    RenderVoice(Bell(76, 0.35f, 0.5f), out, 0.0);
    // MIDI 76 to 81 is five semitones, a fourth. The second note is held longer, so the call ends
    // on it.
    RenderVoice(Bell(81, 0.6f, 0.5f), out, 0.22);
    // MIDI 57 (220 Hz) is two octaves under the answering note and hums under both chimes.
    Voice hum{.wave = Wave::Triangle,
              .freq = NoteHz(57),
              .env = {0.02f, 0.3f, 0.5f, 0.3f},
              .held = 0.6f,
              .gain = 0.3f};
    RenderVoice(hum, out, 0.0);
    Echo(out, 0.15f, 0.25f, 0.25f, false);
    return Finish(std::move(out));
}

StereoBuffer Put() {
    StereoBuffer out(FramesFor(0.2));
    // Laying an arrow is the player's main action, heard over the music's bass and kick:
    // the body is pitched above them and a bright wooden "tock" at 2-3 kHz carries it.
    Voice thunk{.wave = Wave::Triangle,
                .freq = 520.0f,
                .freqEnd = 260.0f,
                .glide = 0.05f,
                .env = Pluck(0.1f, 0.03f),
                .held = 0.1f,
                .gain = 0.4f};
    RenderVoice(thunk, out, 0.0);
    Voice tock{.wave = Wave::Triangle,
               .freq = 2600.0f,
               .freqEnd = 1900.0f,
               .glide = 0.04f,
               .env = Pluck(0.06f, 0.02f),
               .held = 0.06f,
               .gain = 0.8f};
    RenderVoice(tock, out, 0.0);
    RenderVoice(NoiseBurst(0.02f, 2500.0f, 0.0f, FilterMode::Bandpass, 0.6f, 51), out, 0.0);
    return Finish(std::move(out), 0.75f);
}

StereoBuffer Select() {
    StereoBuffer out(FramesFor(1.3));
    // The noise band rises from 400 to 6000 Hz over the voice, with a 0.3 s attack, and leads into
    // the chord.
    Voice sweep = NoiseBurst(0.5f, 400.0f, 6000.0f, FilterMode::Bandpass, 0.5f, 61);
    sweep.env = {0.3f, 0.1f, 0.5f, 0.2f};
    sweep.resonance = 0.7f;
    RenderVoice(sweep, out, 0.0);
    const float chord[] = {67, 71, 74};
    // A G major chord (MIDI 67, 71, 74) enters at 0.40, 0.47 and 0.54 s, panned left, centre and
    // right.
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
    // A descending slide whistle. The game restarts it every frame a creature is in the
    // chute's entry, so it starts at full level at once.
    Voice whistle{.freq = 1800.0f,
                  .freqEnd = 300.0f,
                  .glide = 0.55f,
                  .vibratoHz = 7.0f,
                  .vibratoCents = 25.0f,
                  .env = {0.003f, 0.2f, 0.7f, 0.1f},
                  .held = 0.55f,
                  .gain = 0.6f};
    RenderVoice(whistle, out, 0.0);
    // The breath noise takes the whistle's envelope, so both reach full level within the same 3
    // ms.
    Voice air = NoiseBurst(0.55f, 3000.0f, 800.0f, FilterMode::Bandpass, 0.15f, 71);
    air.env = {0.003f, 0.2f, 0.7f, 0.1f};
    RenderVoice(air, out, 0.0);
    return Finish(std::move(out));
}

StereoBuffer Time() {
    StereoBuffer out(FramesFor(1.0));
    // Tick, tock, then a bright ding.
    for (int i = 0; i < 2; ++i) {
        // The first tick is higher than the second, and each band is centred on its own pitch.
        const float pitch = i == 0 ? 1500.0f : 1100.0f;
        Voice tick{.wave = Wave::Square,
                   .freq = pitch,
                   .env = Pluck(0.03f, 0.01f),
                   .held = 0.03f,
                   .filter = FilterMode::Bandpass,
                   .cutoff = pitch,
                   .resonance = 0.6f,
                   .gain = 0.6f};
        RenderVoice(tick, out, 0.12 * i);
    }
    RenderVoice(Bell(88, 0.6f, 0.5f), out, 0.26);
    // A quieter bell seven semitones up sounds together with the first and brightens the ding.
    RenderVoice(Bell(95, 0.5f, 0.25f), out, 0.26);
    return Finish(std::move(out));
}

StereoBuffer Transport() {
    StereoBuffer out(FramesFor(0.9));
    // Sci-fi warble: a rising FM tone with fast vibrato, mirrored falling in the other ear.
    for (int side = 0; side < 2; ++side) {
        // Side 0 rises from 300 to 1500 Hz on the left while side 1 falls from 1500 to 300 Hz on
        // the right. Because the glide is exponential, they cross at 0.3 s at √(300·1500) ≈ 671
        // Hz.
        Voice warble{.freq = side == 0 ? 300.0f : 1500.0f,
                     .freqEnd = side == 0 ? 1500.0f : 300.0f,
                     .glide = 0.6f,
                     .vibratoHz = 22.0f,
                     .vibratoCents = 80.0f,
                     .fmRatio = 1.5f,
                     .fmIndex = 3.0f,
                     .fmDecay = 2.0f,
                     .env = {0.05f, 0.2f, 0.7f, 0.2f},
                     .held = 0.6f,
                     .gain = 0.45f,
                     .pan = side == 0 ? -0.6f : 0.6f};
        RenderVoice(warble, out, 0.0);
    }
    return Finish(std::move(out));
}

StereoBuffer Tube() {
    StereoBuffer out(FramesFor(0.6));
    // An upward whoosh with bubbles, restarted by the game every frame a creature is in
    // the tube's bottom cell: it opens with a bubble at full level.
    Voice whoosh = NoiseBurst(0.45f, 500.0f, 5000.0f, FilterMode::Bandpass, 0.6f, 81);
    // Replaces NoiseBurst's pluck with a sustaining envelope, so the whoosh holds while its band
    // opens from 500 to 5000 Hz.
    whoosh.env = {0.004f, 0.2f, 0.6f, 0.1f};
    whoosh.resonance = 0.6f;
    RenderVoice(whoosh, out, 0.0);
    // Bubbles at 500, 650, 800 and 950 Hz, 90 ms apart, each rising an octave in 50 ms and
    // alternating left and right, starting on the left.
    for (int i = 0; i < 4; ++i) {
        const float pitch = 500.0f + 150.0f * float(i);
        Voice bubble{.freq = pitch,
                     .freqEnd = pitch * 2.0f,
                     .glide = 0.05f,
                     .env = Pluck(0.05f, 0.02f),
                     .held = 0.05f,
                     .gain = 0.3f,
                     .pan = i % 2 ? 0.4f : -0.4f};
        RenderVoice(bubble, out, 0.09 * i);
    }
    return Finish(std::move(out));
}

} // namespace assetgen::effects
