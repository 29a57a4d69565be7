/*
 * Reads and builds pak archives: a masked header (magic, version 0), a table of records (flags
 * byte, name length, name, 32-bit size, 64-bit time) ended by a flag byte carrying kPakEndOfTable,
 * then every file's contents back to back. Every stored byte, header included, is XORed with
 * kPakMask. ReadPakTable works out each record's data start by adding up the sizes before it, and
 * ReadPakEntry unmasks one record's bytes. BuildPakArchive assembles and masks the whole archive
 * in memory, and WritePakArchive stores it through AtomicFile.
 */
#include "files/PakFormat.h"

#include "files/AtomicFile.h"

#include <algorithm>
#include <utility>

namespace Quilo {

namespace {

// Least significant byte first: the uint32_t 0x01020304 appends 04 03 02 01.
template <typename T> void AppendLittle(std::vector<uint8_t>& out, T value) {
    for (size_t i = 0; i < sizeof(T); ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}

constexpr size_t kMaxNameLength = 255;

constexpr uint8_t Unmask(uint8_t stored) {
    return stored ^ kPakMask;
}

// Reads the unmasked bytes of an archive's table.
class TableReader {
  public:
    explicit TableReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    bool Read(void* out, size_t count) {
        // Subtracting keeps the check from overflowing, since position_ never passes the span's
        // size.
        if (count > bytes_.size() - position_) return false;
        auto* target = static_cast<uint8_t*>(out);
        for (size_t i = 0; i < count; ++i)
            target[i] = Unmask(bytes_[position_ + i]);
        position_ += count;
        return true;
    }

    template <typename T> bool ReadLittle(T& value) {
        uint8_t raw[sizeof(T)];
        if (!Read(raw, sizeof(T))) return false;
        value = 0;
        // Shifts the bytes in from last to first: raw {04, 03, 02, 01} gives 0x01020304.
        for (size_t i = sizeof(T); i-- > 0;)
            value = T(value << 8 | raw[i]);
        return true;
    }

    size_t Position() const { return position_; }

  private:
    std::span<const uint8_t> bytes_;
    size_t position_ = 0;
};
constexpr uint64_t kMaxFileSize = 0xFFFFFFFFu;

} // namespace

std::optional<PakTable> ReadPakTable(std::span<const uint8_t> archive) {
    TableReader table(archive);
    uint32_t magic = 0;
    uint32_t version = 0;
    if (!table.ReadLittle(magic) || !table.ReadLittle(version) || magic != kPakMagic ||
        version != 0)
        return std::nullopt;

    PakTable result;
    for (;;) {
        uint8_t flags = 0;
        // Running out of bytes ends the table with complete left false; a record cut off part way
        // is never pushed.
        if (!table.Read(&flags, 1)) break;
        if (flags & kPakEndOfTable) {
            result.complete = true;
            break;
        }
        uint8_t nameLength = 0;
        uint32_t size = 0;
        PakTableEntry entry;
        if (!table.Read(&nameLength, 1)) break;
        entry.name.resize(nameLength);
        if (!table.Read(entry.name.data(), nameLength) || !table.ReadLittle(size) ||
            !table.ReadLittle(entry.fileTime))
            break;
        entry.size = size;
        result.entries.push_back(std::move(entry));
    }

    // Data follows the table back to back; a record the archive cannot back is left out.
    std::vector<PakTableEntry> backed;
    // Data is taken to start wherever the table reading stopped.
    uint64_t start = table.Position();
    for (PakTableEntry& entry : result.entries) {
        entry.start = start;
        // Say the table ends at 40 and the sizes are 10 and 5: the starts are 40 and 50, and in a
        // 52-byte archive the second record ends at 55, so it is dropped and complete is cleared.
        start += entry.size;
        if (start <= archive.size())
            backed.push_back(std::move(entry));
        else
            result.complete = false;
    }
    result.entries = std::move(backed);
    return result;
}

std::vector<uint8_t> ReadPakEntry(std::span<const uint8_t> archive, const PakTableEntry& entry) {
    // The entry must come from ReadPakTable on this same archive, which keeps only records whose
    // bytes fit inside it.
    const std::span<const uint8_t> stored = archive.subspan(entry.start, entry.size);
    std::vector<uint8_t> contents(stored.size());
    std::transform(stored.begin(), stored.end(), contents.begin(), Unmask);
    return contents;
}

std::vector<uint8_t> BuildPakArchive(const std::vector<PakWriterEntry>& entries) {
    std::vector<uint8_t> out;
    AppendLittle<uint32_t>(out, kPakMagic);
    AppendLittle<uint32_t>(out, 0);
    for (const PakWriterEntry& entry : entries) {
        // A name longer than one length byte can hold, or contents too big for the 32-bit size,
        // fails the whole archive with an empty vector.
        if (entry.name.size() > kMaxNameLength || entry.contents.size() > kMaxFileSize) return {};
        out.push_back(0);
        out.push_back(uint8_t(entry.name.size()));
        out.insert(out.end(), entry.name.begin(), entry.name.end());
        AppendLittle<uint32_t>(out, uint32_t(entry.contents.size()));
        AppendLittle<uint64_t>(out, entry.fileTime);
    }
    out.push_back(kPakEndOfTable);
    for (const PakWriterEntry& entry : entries)
        out.insert(out.end(), entry.contents.begin(), entry.contents.end());
    // Masking runs last, over the header as well, which is why the reader unmasks the magic too.
    for (uint8_t& byte : out)
        byte ^= kPakMask;
    return out;
}

bool WritePakArchive(const std::string& path, const std::vector<PakWriterEntry>& entries) {
    const std::vector<uint8_t> bytes = BuildPakArchive(entries);
    if (bytes.empty()) return false;
    AtomicFile out(path);
    if (!out.Stream()) return false;
    // After a short write Commit is skipped, so AtomicFile's destructor removes the temporary file
    // and the target is left as it was.
    return std::fwrite(bytes.data(), 1, bytes.size(), out.Stream()) == bytes.size() && out.Commit();
}

} // namespace Quilo
