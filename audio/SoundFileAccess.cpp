/*
 * Reads a sound file through the pak layer, with a size cap, and reports a file's write time,
 * treating directories as missing.
 */
#include "audio/SoundFileAccess.h"

#include "files/PakInterface.h"

namespace Quilo {

std::optional<std::vector<uint8_t>> ReadSoundFile(const std::string& path) {
    PakFileHandle file(PakOpen(path, "rb"));
    // The size comes from seeking to the end and reading the position there. It is checked against
    // the cap before anything is allocated.
    if (!file || PakSeek(file.get(), 0, SEEK_END) != 0) return std::nullopt;
    const int64_t size = PakTell(file.get());
    if (size < 0 || static_cast<uint64_t>(size) > kMaxSoundFileBytes ||
        PakSeek(file.get(), 0, SEEK_SET) != 0) {
        return std::nullopt;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    // A short read fails the whole load.
    if (PakRead(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) return std::nullopt;
    return bytes;
}

uint64_t SoundFileTime(const std::string& path) {
    PakFindData found;
    PakSearch* search = PakFindFirstFile(path, &found);
    if (search == nullptr) return 0;
    PakFindClose(search);
    // A directory gives 0, the same as a missing file.
    return (found.attributes & PakFindData::kDirectory) != 0 ? 0 : found.writeTime;
}

} // namespace Quilo
