// WAVE files: reading PCM sound effects, and writing the cache files of decoded sounds.
//
// A cache file is a WAVE file with two extra chunks before "data": "dep " names the file
// the sound was decoded from and its last-write time, and "xor " holds a key byte that
// every sample byte is combined with. The reader rejects a file whose "dep " time no
// longer matches its source, so a changed source is decoded again. Readers return
// nullopt (and log why) for anything malformed or truncated; they never read out of
// bounds.
#pragma once

#include "platform/PcmSound.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

namespace Quilo {

// The key byte of the cache files we write.
inline constexpr uint8_t kCacheKey = 0x5A;

// Last-write time of a named file (0 when it cannot be opened).
using FileTimeLookup = std::function<uint64_t(const std::string&)>;

// A RIFF/WAVE file of PCM samples (format tag 1) in any layout the mixer plays.
std::optional<PcmSound> ReadWave(std::span<const uint8_t> bytes, const FileTimeLookup& fileTime);

// The bytes of a plain WAVE file ("fmt " and "data" chunks) holding sound; nullopt when
// it is too large for a WAVE file.
std::optional<std::vector<uint8_t>> MakeWaveFile(const PcmSound& sound);

// The bytes of a cache file for sound, decoded from sourceName whose last-write time is
// sourceTime. Source names longer than 255 bytes cannot be recorded: nullopt.
std::optional<std::vector<uint8_t>>
MakeCacheFile(const PcmSound& sound, const std::string& sourceName, uint64_t sourceTime);

} // namespace Quilo
