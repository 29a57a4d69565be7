/*
 * Implements the archive-first file layer. MountArchive maps an archive, keeps the mapping in
 * mappings_ and registers each table record in files_ under its normalised key. The stream methods
 * then serve an archived entry by unmasking bytes straight from that mapping, or fall back to a
 * real FILE. A PakFile holds either an entry pointer with its own position or a real file, and
 * every stream method branches on realFile first. The free Pak* functions go through the
 * first-constructed layer, or through a private plain layer when none exists.
 */
#include "files/PakInterface.h"

#include "files/PakFormat.h"
#include "files/PakPath.h"
#include "platform/MappedFile.h"
#include "platform/RegularFile.h"

#include <algorithm>
#include <cstring>

namespace Quilo {

namespace {

// Set by the first PakInterface constructed and cleared only by that same object's destructor, so
// a second layer never takes it over.
PakInterfaceBase* gPakInterface = nullptr;

constexpr uint8_t Unmask(uint8_t stored) {
    return stored ^ kPakMask;
}

// Only plain read modes, compared without case ("RB" counts), may be served from an archive; "r+",
// "a" or any writing mode goes to disk.
bool IsArchiveReadMode(const char* mode) {
    std::string lower;
    for (const char* c = mode; *c; ++c)
        lower += char(std::tolower(static_cast<unsigned char>(*c)));
    return lower == "r" || lower == "rb" || lower == "rt";
}

} // namespace

PakInterface::PakInterface() {
    if (!gPakInterface) gPakInterface = this;
}

PakInterface::~PakInterface() {
    if (gPakInterface == this) gPakInterface = nullptr;
}

PakInterfaceBase* GetPakInterface() {
    return gPakInterface;
}

void PakInterface::Register(const MappedFile* mapping, const std::string& storedName,
                            uint64_t fileTime, uint64_t start, uint64_t size) {
    // Keyed by the normalised name, so a later registration of the same path, from this or a later
    // archive, replaces the earlier entry.
    files_[NormalizePakPath(storedName)] = ArchiveEntry{mapping, storedName, fileTime, start, size};
}

bool PakInterface::MountArchive(const std::string& path) {
    std::unique_ptr<MappedFile> mapped = MappedFile::Open(ToDiskPath(path));
    if (!mapped) return false;
    const MappedFile* mapping = mapped.get();
    // The mapping is stored before the table is parsed because every registered entry points at
    // it, even when the table then proves invalid.
    mappings_.push_back(std::move(mapped));
    const std::span<const uint8_t> bytes = mapping->Bytes();
    // The archive's own path is registered spanning the whole mapping, so opening that name reads
    // the archive itself; this entry stays even when the table is rejected.
    Register(mapping, path, 0, 0, bytes.size());

    const std::optional<PakTable> table = ReadPakTable(bytes);
    if (!table) return false;
    for (const PakTableEntry& entry : table->entries)
        Register(mapping, entry.name, entry.fileTime, entry.start, entry.size);
    // Records of an incomplete table stay registered; only the return value reports the
    // truncation.
    return table->complete;
}

PakFile* PakInterface::OpenStream(const std::string& name, const char* mode) {
    if (IsArchiveReadMode(mode)) {
        const auto found = files_.find(NormalizePakPath(name));
        // The entry pointer stays valid while the layer lives because std::map nodes do not move
        // when other keys are added.
        if (found != files_.end()) return new PakFile{&found->second, 0, nullptr};
    }
    // What we read must be a plain file: a FIFO under a data name would hang the program.
    const std::string diskPath = ToDiskPath(name);
    std::FILE* real =
        IsArchiveReadMode(mode) ? OpenRegularFile(diskPath) : std::fopen(diskPath.c_str(), mode);
    if (!real) return nullptr;
    return new PakFile{nullptr, 0, real};
}

void PakInterface::CloseStream(PakFile* file) {
    if (!file) return;
    if (file->realFile) std::fclose(file->realFile);
    delete file;
}

int PakInterface::SeekStream(PakFile* file, int64_t offset, int origin) {
    if (file->realFile) return ::fseeko(file->realFile, off_t(offset), origin);
    const int64_t size = int64_t(file->entry->size);
    int64_t base = 0;
    if (origin == SEEK_CUR) base = file->position;
    if (origin == SEEK_END) base = size;
    // Clamp before adding so that no offset can overflow the position.
    const int64_t wanted = offset < -base ? 0 : offset > size - base ? size : base + offset;
    file->position = std::clamp<int64_t>(wanted, 0, size);
    return 0;
}

int64_t PakInterface::TellStream(PakFile* file) {
    if (file->realFile) return ::ftello(file->realFile);
    return file->position;
}

size_t PakInterface::ReadStream(void* buffer, size_t elementSize, size_t count, PakFile* file) {
    if (elementSize == 0 || count == 0) return 0;
    if (file->realFile) return std::fread(buffer, elementSize, count, file->realFile);
    const ArchiveEntry& entry = *file->entry;
    const uint64_t left = entry.size - uint64_t(file->position);
    // Example: size 10, position 4, element size 4, count 3. left is 6 and 6 / 4 is 1, which is
    // less than 3, so all 6 bytes are copied, the position moves to 10 and 1 whole element is
    // returned.
    const uint64_t wanted = count > left / elementSize ? left : uint64_t(elementSize) * count;
    const uint8_t* source = entry.mapping->Bytes().data() + entry.start + file->position;
    auto* target = static_cast<uint8_t*>(buffer);
    for (uint64_t i = 0; i < wanted; ++i)
        target[i] = Unmask(source[i]);
    file->position += int64_t(wanted);
    return size_t(wanted / elementSize);
}

int PakInterface::GetStreamChar(PakFile* file) {
    for (;;) {
        int c = -1;
        if (file->realFile) {
            c = std::fgetc(file->realFile);
        } else if (uint64_t(file->position) < file->entry->size) {
            const ArchiveEntry& entry = *file->entry;
            c = Unmask(entry.mapping->Bytes()[entry.start + file->position]);
            ++file->position;
        }
        // A carriage return is consumed and the loop reads again. At the end of an archived file c
        // stays -1.
        if (c != '\r') return c == EOF ? -1 : c;
    }
}

int PakInterface::UngetStreamChar(int c, PakFile* file) {
    if (file->realFile) return std::ungetc(c, file->realFile);
    // Only the position moves back, and never below 0; the next read returns the stored byte,
    // whatever c is.
    if (file->position > 0) --file->position;
    return c;
}

char* PakInterface::GetStreamLine(char* buffer, int size, PakFile* file) {
    if (size <= 0) return nullptr;
    int stored = 0;
    while (stored < size - 1) {
        const int c = GetStreamChar(file);
        if (c < 0) break;
        buffer[stored++] = char(c);
        if (c == '\n') break;
    }
    buffer[stored] = '\0';
    // Null only when nothing was read and the buffer had room for a character; with size 1 an
    // empty string is returned.
    return stored == 0 && size > 1 ? nullptr : buffer;
}

bool PakInterface::AtStreamEnd(PakFile* file) {
    if (file->realFile) return std::feof(file->realFile) != 0;
    return uint64_t(file->position) >= file->entry->size;
}

// The free functions: through the process-wide layer, else through a plain layer with
// nothing mounted (which is the real file system).
namespace {
PakInterfaceBase& Layer() {
    if (gPakInterface) return *gPakInterface;
    // Built once, on the first call made while no layer exists, and never freed; later calls reuse
    // it.
    static PakInterface* const plain = [] {
        // Constructed while no layer exists, so it would claim the process-wide slot: give
        // it back at once, the plain layer must never shadow the application's.
        auto* layer = new PakInterface();
        gPakInterface = nullptr;
        return layer;
    }();
    return *plain;
}
} // namespace

PakFile* PakOpen(const std::string& name, const char* mode) {
    return Layer().OpenStream(name, mode);
}
void PakClose(PakFile* file) {
    Layer().CloseStream(file);
}
int PakSeek(PakFile* file, int64_t offset, int origin) {
    return Layer().SeekStream(file, offset, origin);
}
int64_t PakTell(PakFile* file) {
    return Layer().TellStream(file);
}
size_t PakRead(void* buffer, size_t elementSize, size_t count, PakFile* file) {
    return Layer().ReadStream(buffer, elementSize, count, file);
}
int PakGetc(PakFile* file) {
    return Layer().GetStreamChar(file);
}
int PakUngetc(int c, PakFile* file) {
    return Layer().UngetStreamChar(c, file);
}
char* PakGets(char* buffer, int size, PakFile* file) {
    return Layer().GetStreamLine(buffer, size, file);
}
bool PakEof(PakFile* file) {
    return Layer().AtStreamEnd(file);
}
PakSearch* PakFindFirstFile(const std::string& pattern, PakFindData* findData) {
    return Layer().FindFirstFile(pattern, findData);
}
bool PakFindNextFile(PakSearch* search, PakFindData* findData) {
    return Layer().FindNextFile(search, findData);
}
void PakFindClose(PakSearch* search) {
    Layer().FindClose(search);
}

} // namespace Quilo
