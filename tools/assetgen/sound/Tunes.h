// Tunes: the title tune and the three level tunes, composed by a small rule-based
// composer (chord progression, motif-based melody, bass, pad, arpeggio and drums) and
// rendered as seamless loops of 45 seconds or more.
#pragma once

#include "sound/Synth.h"

namespace assetgen::tunes {

StereoBuffer Title();
StereoBuffer Level(int track); // track 1..3

} // namespace assetgen::tunes
