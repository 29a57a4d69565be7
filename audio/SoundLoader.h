// SoundLoader: finds and decodes a sound effect by name without extension, the way
// SoundManager::LoadSound resolves it. First success wins: the cache file (when given),
// name.wav, name.mp3, name.ogg, name.au. A sound decoded from a compressed file is then
// written to the cache file (creating its folder), recording the source's last-write
// time so a changed source is decoded again. Every failure is quiet (nullopt, logged).
#pragma once

#include "platform/PcmSound.h"

#include <optional>
#include <string>

namespace Quilo {

// The cache file of a relative sound name under the application-data folder (which ends
// in '/'); "" for absolute names and without that folder: neither is cached.
std::string SoundCacheFileName(const std::string& appDataFolder, const std::string& name);

// cacheFileName "" skips the cache.
std::optional<PcmSound> LoadSoundFile(const std::string& name, const std::string& cacheFileName);

} // namespace Quilo
