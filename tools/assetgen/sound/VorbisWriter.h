// VorbisWriter: encodes a StereoBuffer as an Ogg Vorbis file at 44.1 kHz with fixed
// encoder settings and a stream serial number taken from the caller, so the same
// samples always give the same bytes. The file is written to "<path>.tmp" and renamed
// into place only when complete; on failure false is returned and nothing is left.
#pragma once

#include "sound/Synth.h"

#include <cstdint>
#include <string>

namespace assetgen {

bool WriteOggVorbis(const StereoBuffer& sound, const std::string& path, uint32_t serial,
                    float quality);

} // namespace assetgen
