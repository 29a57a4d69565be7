/*
 * Builds the masked pak archive in memory and writes it out. The magic and a zero version come
 * first, then one record per entry (flag 0, name length, name, 32-bit size, 64-bit time), the
 * end-of-table byte, and then every entry's contents in the same order. Every byte is XORed only
 * after the whole buffer is built.
 */
#include "files/PakWriter.h"

#include "files/AtomicFile.h"
#include "files/PakInterface.h"

namespace Quilo {

namespace {

template <typename T> void AppendLittle(std::vector<uint8_t>& out, T value) {
    for (size_t i = 0; i < sizeof(T); ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}

constexpr size_t kMaxNameLength = 255;
// Sizes must fit the record's 4-byte field, and names must fit its 1-byte length.
constexpr uint64_t kMaxFileSize = 0xFFFFFFFFu;

} // namespace

std::vector<uint8_t> BuildPakArchive(const std::vector<PakWriterEntry>& entries) {
    std::vector<uint8_t> out;
    AppendLittle<uint32_t>(out, PakInterface::kMagic);
    AppendLittle<uint32_t>(out, 0);
    for (const PakWriterEntry& entry : entries) {
        // One oversized entry discards the whole archive. The result is never empty otherwise,
        // since the header is always written.
        if (entry.name.size() > kMaxNameLength || entry.contents.size() > kMaxFileSize) return {};
        out.push_back(0);
        out.push_back(uint8_t(entry.name.size()));
        out.insert(out.end(), entry.name.begin(), entry.name.end());
        AppendLittle<uint32_t>(out, uint32_t(entry.contents.size()));
        AppendLittle<uint64_t>(out, entry.fileTime);
    }
    out.push_back(PakInterface::kEndOfTable);
    for (const PakWriterEntry& entry : entries)
        out.insert(out.end(), entry.contents.begin(), entry.contents.end());
    for (uint8_t& byte : out)
        byte ^= PakInterface::kMask;
    return out;
}

bool WritePakArchive(const std::string& path, const std::vector<PakWriterEntry>& entries) {
    const std::vector<uint8_t> bytes = BuildPakArchive(entries);
    if (bytes.empty()) return false;
    AtomicFile out(path);
    if (!out.Stream()) return false;
    // Commit runs only after a complete write, because && stops at a short fwrite.
    return std::fwrite(bytes.data(), 1, bytes.size(), out.Stream()) == bytes.size() && out.Commit();
}

} // namespace Quilo
