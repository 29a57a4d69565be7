/*
 * Measures a sound file as the game plays it. SoundName strips a known extension so LoadSoundFile
 * resolves the name as the game does. ChannelsOf turns the little-endian samples into per-channel
 * floats and counts extreme values. MeasureSoundFile passes the first and last channels to
 * Measure, with a flag for whether the sound counts as a looped tune.
 */
#include "SoundFileStats.h"

#include "audio/SoundLoader.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <vector>

namespace soundmeter {
namespace {

// Every sample as a float in -1..1, one vector per channel.
std::vector<std::vector<float>> ChannelsOf(const Quilo::PcmSound& sound, int& fullScale) {
    const int channels = sound.format.channels;
    const int bytes = sound.format.bitsPerSample / 8;
    // full is half the integer range, e.g. 32768 for 16 bits; 8-bit data is unsigned around 128,
    // and wider data is signed.
    const int64_t full = int64_t(1) << (8 * bytes - 1);
    std::vector<std::vector<float>> out(std::size_t(channels),
                                        std::vector<float>(sound.FrameCount()));
    fullScale = 0;
    const uint8_t* at = sound.samples.data();
    for (std::size_t frame = 0; frame < sound.FrameCount(); ++frame)
        for (int c = 0; c < channels; ++c, at += bytes) {
            int64_t value = 0;
            if (bytes == 1) {
                value = int64_t(at[0]) - 128;
            } else {
                for (int b = 0; b < bytes; ++b)
                    value |= int64_t(at[b]) << (8 * b);
                // For 16 bits, the raw bytes FF FF give 65535, and (65535 ^ 32768) - 32768 = 32767
                // - 32768 = -1.
                value = (value ^ full) - full; // sign-extend
            }
            if (value >= full - 1 || value <= -full) ++fullScale;
            out[std::size_t(c)][frame] = float(double(value) / double(full));
        }
    return out;
}

} // namespace

std::string SoundName(const std::string& file) {
    const std::size_t dot = file.rfind('.');
    // A dot followed by a slash belongs to a folder name, so dir.v2/beep is returned whole. The
    // extension test ignores case, so Beep.WAV becomes Beep.
    if (dot == std::string::npos || file.find('/', dot) != std::string::npos) return file;
    std::string extension = file.substr(dot);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const bool known =
        extension == ".wav" || extension == ".ogg" || extension == ".au" || extension == ".mp3";
    return known ? file.substr(0, dot) : file;
}

std::optional<FileStats> MeasureSoundFile(const std::string& file) {
    const auto sound = Quilo::LoadSoundFile(SoundName(file), "");
    if (!sound || !sound->format.IsPlayable()) return std::nullopt;
    FileStats result;
    const auto channels = ChannelsOf(*sound, result.fullScaleSamples);
    // For mono, front and back are the same vector.
    const Channels view{channels.front(), channels.back(), sound->format.sampleRate};
    // E.g. at 44100 Hz, 882000 frames or more count as looped.
    result.looped = double(view.Frames()) >= kLoopSeconds * view.sampleRate;
    result.stats = Measure(view, result.looped);
    return result;
}

} // namespace soundmeter
