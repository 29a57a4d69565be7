// Writing pak archives: the masked format the file-access layer mounts (magic, version 0,
// a table of name/size/time records ended by a flags byte with bit 0x80, then the data of
// every file back to back). Names are stored as given (the tools pass backslash paths).
//
// Failure: WritePakArchive returns false and leaves any earlier file at the path untouched
// when a name is longer than 255 bytes, a file is 4 GB or larger, or writing fails.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Quilo {

struct PakWriterEntry {
    std::string name;
    uint64_t fileTime = 0; // 100-ns intervals since 1601-01-01
    std::vector<uint8_t> contents;
};

// The archive's bytes, masked, or an empty vector when an entry cannot be stored.
std::vector<uint8_t> BuildPakArchive(const std::vector<PakWriterEntry>& entries);

bool WritePakArchive(const std::string& path, const std::vector<PakWriterEntry>& entries);

} // namespace Quilo
