// Per-user application-data folder and file times, the OS services the cache of decoded
// sounds (and the application's other per-user files) rely on.
#pragma once

#include <cstdint>
#include <string>

namespace Quilo {

// "<data home>/<company>/<product>/" created if missing: $XDG_DATA_HOME when set, else
// SDL's per-user preference folder. An empty company is left out of the path. Returns ""
// (meaning: the working folder) when no such folder can be made.
std::string AppDataFolder(const std::string& company, const std::string& product);

// A file's last-write time in nanoseconds since the epoch; 0 when it cannot be read.
uint64_t LastWriteTime(const std::string& path);

} // namespace Quilo
