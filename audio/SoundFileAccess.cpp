#include "audio/SoundFileAccess.h"

#include <cstdio>
#include <memory>

namespace Quilo {

std::optional<std::vector<uint8_t>> ReadSoundFile(const std::string& path) {
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file) return std::nullopt;
    std::vector<uint8_t> bytes;
    uint8_t chunk[65536];
    for (;;) {
        const size_t got = std::fread(chunk, 1, sizeof chunk, file.get());
        if (got == 0) break;
        if (bytes.size() + got > kMaxSoundFileBytes) return std::nullopt;
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    if (std::ferror(file.get())) return std::nullopt;
    return bytes;
}

} // namespace Quilo
