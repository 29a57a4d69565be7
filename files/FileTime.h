// File times as archives store them: 100-ns intervals since 1601-01-01 UTC. Conversions to
// and from the file system's clock; times before 1601 become 0, and archive times
// outside 1970..2262 become the nearest end of that range.
#pragma once

#include <cstdint>
#include <filesystem>

namespace Quilo {

uint64_t ToArchiveTime(std::filesystem::file_time_type time);
std::filesystem::file_time_type FromArchiveTime(uint64_t archiveTime);

} // namespace Quilo
