/*
 * Loads a named sound effect, preferring a per-user cache. It tries the cached wave first, then
 * name.wav, then the .mp3, .ogg and .au decoders in that order. The first compressed source that
 * decodes is written back to the cache, stamped with that source's write time.
 */
#include "audio/SoundLoader.h"

#include "audio/SoundDecoders.h"
#include "audio/SoundFileAccess.h"
#include "audio/WaveFile.h"
#include "files/AtomicFile.h"

#include <SDL.h>

#include <cstdio>
#include <filesystem>

namespace Quilo {
namespace {

std::optional<PcmSound> ReadWaveFile(const std::string& path) {
    const auto bytes = ReadSoundFile(path);
    if (!bytes) return std::nullopt;
    // Passes SoundFileTime so that ReadWave can look up file times.
    return ReadWave(*bytes, SoundFileTime);
}

void WriteCache(const std::string& cacheFileName, const PcmSound& sound,
                const std::string& sourceName) {
    const auto bytes = MakeCacheFile(sound, sourceName, SoundFileTime(sourceName));
    if (!bytes) return;
    AtomicFile file(cacheFileName);
    // The cache file changes only when Commit succeeds, so a failed write leaves the earlier file
    // in place.
    if (!file.Stream() ||
        std::fwrite(bytes->data(), 1, bytes->size(), file.Stream()) != bytes->size() ||
        !file.Commit()) {
        SDL_Log("Cannot write the sound cache %s", cacheFileName.c_str());
    }
}

} // namespace

std::string SoundCacheFileName(const std::string& appDataFolder, const std::string& name) {
    // Without a per-user folder nothing is cached: never beside the game's own data.
    if (appDataFolder.empty()) return "";
    // Accepts relative names only: more than two characters, no leading slash or backslash, and no
    // drive colon. For example, "sounds/boom" maps to appDataFolder + "cached/sounds/boom.wav",
    // while "C:\x" gives no cache.
    const bool relative = name.size() > 2 && name[0] != '\\' && name[0] != '/' && name[1] != ':';
    return relative ? appDataFolder + "cached/" + name + ".wav" : "";
}

std::optional<PcmSound> LoadSoundFile(const std::string& name, const std::string& cacheFileName) {
    if (!cacheFileName.empty()) {
        if (auto cached = ReadWaveFile(cacheFileName)) return cached;
        std::error_code error;
        // Creates the folder for a later WriteCache. Errors land in error, and a failed write
        // afterwards only logs.
        std::filesystem::create_directories(std::filesystem::path(cacheFileName).parent_path(),
                                            error);
    }
    if (auto wave = ReadWaveFile(name + ".wav")) return wave;
    using Decoder = std::optional<PcmSound> (*)(std::span<const uint8_t>);
    static constexpr std::pair<const char*, Decoder> kDecoders[] = {
        {".mp3", DecodeMp3}, {".ogg", DecodeOgg}, {".au", DecodeAu}};
    for (const auto& [extension, decode] : kDecoders) {
        const std::string source = name + extension;
        const auto bytes = ReadSoundFile(source);
        if (!bytes) continue;
        auto sound = decode(*bytes);
        // A file that exists but does not decode falls through to the next extension.
        if (!sound) continue;
        if (!cacheFileName.empty()) WriteCache(cacheFileName, *sound, source);
        return sound;
    }
    SDL_Log("Sound \"%s\" not loaded", name.c_str());
    return std::nullopt;
}

} // namespace Quilo
