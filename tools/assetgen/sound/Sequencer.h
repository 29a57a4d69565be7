// Sequencer: turns a Song (tracks of timed notes, each track played by one instrument
// voice) into a seamless loop. The rendered buffer is exactly the song's bars long;
// notes and echoes that ring past the end sound over the start, so the tune repeats
// without a seam when looped.
#pragma once

#include "sound/Synth.h"

#include <vector>

namespace assetgen {

struct Note {
    double beat = 0.0;  // start, in beats from the start of the song
    double beats = 1.0; // held length in beats
    float midi = 60.0f; // pitch; kUnpitched plays the instrument at its own frequency
    float velocity = 1.0f;
};

inline constexpr float kUnpitched = -1.0f;

struct Track {
    Voice instrument; // freq and held are replaced per note; glide targets scale along
    std::vector<Note> notes;
};

struct Song {
    double bpm = 120.0;
    int bars = 24;
    int beatsPerBar = 4;
    std::vector<Track> tracks;
    float echoBeats = 0.75f; // echo delay in beats (0: no echo)
    float echoFeedback = 0.3f;
    float echoMix = 0.25f;
    bool pingPong = false; // echoes alternate left and right
};

StereoBuffer RenderLoop(const Song& song);

} // namespace assetgen
