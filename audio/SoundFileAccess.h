// Reading a whole sound or module file through the program's file access (loose files or
// the mounted pak archive). Files above kMaxSoundFileBytes are refused so a bad file
// cannot make us allocate without bound.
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

} // namespace Quilo
