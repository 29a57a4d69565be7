/*
 * Renders a Song from per-note copies of each track's instrument into a buffer exactly the song's
 * length, wrapping overruns onto the start. It then echoes and normalises the result as a loop.
 */
#include "sound/Sequencer.h"

namespace assetgen {

StereoBuffer RenderLoop(const Song& song) {
    const double secondsPerBeat = 60.0 / song.bpm;
    StereoBuffer out(FramesFor(song.bars * song.beatsPerBar * secondsPerBeat));
    uint32_t seed = 1;
    for (const Track& track : song.tracks) {
        for (const Note& note : track.notes) {
            Voice voice = track.instrument;
            if (note.midi != kUnpitched) {
                const float freq = NoteHz(note.midi);
                // Keeps the instrument's glide ratio at the new pitch.
                voice.freqEnd *= freq / voice.freq;
                voice.freq = freq;
            }
            voice.held = float(note.beats * secondsPerBeat);
            voice.gain *= note.velocity;
            // Each note gets its own fixed noise seed, set by its order.
            voice.seed = seed++;
            RenderVoice(voice, out, note.beat * secondsPerBeat, true);
        }
    }
    if (song.echoBeats > 0.0f)
        Echo(out, float(song.echoBeats * secondsPerBeat), song.echoFeedback, song.echoMix, true,
             song.pingPong);
    Normalize(out, 0.8f);
    return out;
}

} // namespace assetgen
