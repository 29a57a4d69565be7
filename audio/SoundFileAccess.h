// Reading sound and module files through the program's file-access layer
// (files/PakInterface.h: the mounted pak archive, else loose files). Files above
// kMaxSoundFileBytes are refused so a bad file cannot make us allocate without bound.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Quilo {

inline constexpr size_t kMaxSoundFileBytes = size_t{256} << 20;

// The file's bytes; nullopt when it cannot be opened or read, or is too large.
std::optional<std::vector<uint8_t>> ReadSoundFile(const std::string& path);

// The file's last-write time as the file layer reports it (100-ns intervals since
// 1601-01-01); 0 when there is no such file.
uint64_t SoundFileTime(const std::string& path);

} // namespace Quilo
