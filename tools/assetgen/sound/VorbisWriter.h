// VorbisWriter: encodes a StereoBuffer as an Ogg Vorbis file at 44.1 kHz with fixed
// encoder settings and a stream serial number taken from the caller, so the same
// samples always give the same bytes, and decodes such bytes back to check what the
// encoder made of the peaks. Files are written atomically; on failure false is returned
// and nothing is left behind.
#pragma once

#include "sound/Synth.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace assetgen {

// The whole file in memory; empty when the encoder refuses the settings.
std::vector<uint8_t> EncodeOggVorbis(const StereoBuffer& sound, uint32_t serial, float quality);

// Largest sample magnitude the decoder produces from `ogg` (float, before any conversion
// to integers); -1 when the bytes do not decode.
float DecodedPeak(std::span<const uint8_t> ogg);

bool WriteFileBytes(std::span<const uint8_t> bytes, const std::string& path);

bool WriteOggVorbis(const StereoBuffer& sound, const std::string& path, uint32_t serial,
                    float quality);

} // namespace assetgen
