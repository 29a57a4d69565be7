// The pak archive format, read and written: magic 0xBAC04AC0, version 0, a table of records
// (flags byte, name length, name, 4-byte size, 8-byte file time) ended by a flags byte with
// bit 0x80, then the data of every file back to back. Every byte, header included, is
// stored XORed with kPakMask; integers are little-endian.
//
// Failure: ReadPakTable returns nothing for a wrong magic or version, and leaves out (and
// reports as incomplete) every record a truncated table or file cannot back with data.
// BuildPakArchive returns no bytes, and WritePakArchive false leaving any earlier file
// untouched, when a name is longer than 255 bytes, a file is 4 GB or larger, or writing fails.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Quilo {

// The byte every archive byte is XORed with.
inline constexpr uint8_t kPakMask = 0xF7;
// The first four bytes of an archive (after unmasking), little-endian.
inline constexpr uint32_t kPakMagic = 0xBAC04AC0;
// The flags bit of the record that ends the table.
inline constexpr uint8_t kPakEndOfTable = 0x80;
// One file for BuildPakArchive or WritePakArchive to store.
struct PakWriterEntry {
    std::string name;      // as stored: a relative path with backslashes
    uint64_t fileTime = 0; // 100-ns intervals since 1601-01-01
    std::vector<uint8_t> contents; // stored as they are (only masked)
};
// One record of an archive's table: a stored file's name, time and place.
struct PakTableEntry {
    std::string name;      // as stored: a relative path with backslashes
    uint64_t fileTime = 0; // 100-ns intervals since 1601-01-01
    uint64_t start = 0;    // offset of the (masked) data in the archive
    uint64_t size = 0;     // bytes
};
// An archive's table of files, as ReadPakTable finds it.
struct PakTable {
    std::vector<PakTableEntry> entries; // in table order
    bool complete = false;              // the end of the table was found and every record is backed
};

// The table of an archive's (masked) bytes; nothing for a wrong magic or version.
std::optional<PakTable> ReadPakTable(std::span<const uint8_t> archive);

// One file's unmasked contents; the entry must come from ReadPakTable of the same archive.
std::vector<uint8_t> ReadPakEntry(std::span<const uint8_t> archive, const PakTableEntry& entry);

// The archive's bytes, masked, or an empty vector when an entry cannot be stored.
std::vector<uint8_t> BuildPakArchive(const std::vector<PakWriterEntry>& entries);

// Writes BuildPakArchive's bytes to `path` atomically; false (any earlier file untouched)
// when an entry cannot be stored or writing fails.
bool WritePakArchive(const std::string& path, const std::vector<PakWriterEntry>& entries);

} // namespace Quilo
