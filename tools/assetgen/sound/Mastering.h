// Mastering: the last stage every generated sound goes through, so that all of them sit
// together the way a finished game's do. It removes DC and everything under 20 Hz,
// brings the sound to its category's loudness (BS.1770, gated), holds the true peak
// under a ceiling with a look-ahead limiter, and ends effects in silence. Encoding then
// checks the decoded peak and lowers the level until the encoder's overshoot also stays
// under -1 dBFS. Loops are processed as circular buffers so their seam stays seamless.
#pragma once

#include "sound/Synth.h"

#include <cstdint>
#include <vector>

namespace assetgen {

enum class SoundKind { Effect, Music };

struct MasteringTarget {
    SoundKind kind = SoundKind::Effect;
    float trimDb = 0.0f; // a design's own offset from its category's loudness
};

inline constexpr float kMusicLufs = -16.0f;
inline constexpr float kEffectLufs = -12.0f;
inline constexpr float kDecodedCeilingDb = -1.0f;

// Finished samples for the target, in place.
void Master(StereoBuffer& sound, const MasteringTarget& target);

// The sound as an Ogg Vorbis file whose decoded peak is at or below kDecodedCeilingDb,
// lowering the level a little and encoding again when the encoder overshoots. Empty
// when the encoder fails.
std::vector<uint8_t> EncodeWithHeadroom(StereoBuffer sound, uint32_t serial, float quality);

} // namespace assetgen
