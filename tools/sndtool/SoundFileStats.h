// SoundFileStats: a sound file decoded the way the game's sound manager decodes it (to
// 16-bit samples for Ogg Vorbis) and measured with SoundMeter, so the numbers are those of
// what the player hears. A file that does not load gives nullopt (the reader logs why).
#pragma once

#include "SoundMeter.h"

#include <optional>
#include <string>

namespace soundmeter {

// Sounds this long or longer are the game's tunes, which it loops.
inline constexpr double kLoopSeconds = 20.0;

struct FileStats {
    Stats stats;
    int fullScaleSamples = 0; // samples at the largest or smallest integer value
    bool looped = false;
};

// The name the game's loader resolves: `file` without a sound extension of its own.
std::string SoundName(const std::string& file);

std::optional<FileStats> MeasureSoundFile(const std::string& file);

} // namespace soundmeter
