// PakInterface: the one file-access layer every reader of the program goes through.
// It looks names up first in the mounted pak archives (read-only, memory-mapped, stored
// masked) and otherwise falls back to the real file system, so pictures, fonts, demos
// and sounds load the same from "main.pak" or from loose files.
//
// Ownership: the layer owns its archive mappings (they stay mapped while it lives) and
// every PakFile/PakSearch it hands out until they are passed back to CloseStream or
// FindClose (PakFileHandle does that automatically). The first PakInterface constructed
// becomes the process-wide layer that the free Pak* functions below use; while none
// exists they read the real file system directly.
//
// Failure: opening a missing file returns null; a missing, unreadable or corrupt archive
// registers only entries it can back with data and MountArchive returns false. Reads past
// the end of a file return fewer elements; nothing ever reads outside a mapping.
// Registration (MountArchive) happens during start-up; afterwards the archive table is
// only read, so several threads may read through the layer, one handle each.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "files/PakPath.h"

namespace Quilo {

class MappedFile;
struct ArchiveEntry;

// One open file: an archived entry (position within it) or a real file.
struct PakFile {
    const ArchiveEntry* entry = nullptr;
    int64_t position = 0;
    std::FILE* realFile = nullptr;
};

// What a search reports for each found file. Times are 100-ns intervals since 1601-01-01.
struct PakFindData {
    static constexpr uint32_t kDirectory = 0x10;
    std::string fileName;
    uint32_t attributes = 0;
    uint64_t size = 0;
    uint64_t creationTime = 0;
    uint64_t accessTime = 0;
    uint64_t writeTime = 0;
};

struct PakSearch;
// The file access behind the Pak* functions, from an archive or the file system.
class PakInterfaceBase {
  public:
    virtual ~PakInterfaceBase() = default;
    virtual PakFile* OpenStream(const std::string& name, const char* mode) = 0;
    virtual void CloseStream(PakFile* file) = 0;
    // origin is SEEK_SET, SEEK_CUR or SEEK_END; returns 0 on success.
    virtual int SeekStream(PakFile* file, int64_t offset, int origin) = 0;
    virtual int64_t TellStream(PakFile* file) = 0;
    // Returns the number of whole elements read (0 for an element size of 0).
    virtual size_t ReadStream(void* buffer, size_t elementSize, size_t count, PakFile* file) = 0;
    // The next byte, skipping carriage returns, or -1 at the end.
    virtual int GetStreamChar(PakFile* file) = 0;
    // Steps back one byte so the next read returns it again (the argument is not stored).
    virtual int UngetStreamChar(int c, PakFile* file) = 0;
    // Reads up to and including a line feed, at most size - 1 characters, skipping carriage
    // returns, and terminates the text. Returns null at the end with nothing read.
    virtual char* GetStreamLine(char* buffer, int size, PakFile* file) = 0;
    virtual bool AtStreamEnd(PakFile* file) = 0;
    // Lists archived entries matching the pattern first, then matching files on disk.
    // Returns null when nothing matches; otherwise pass the search back to FindClose.
    virtual PakSearch* FindFirstFile(const std::string& pattern, PakFindData* findData) = 0;
    virtual bool FindNextFile(PakSearch* search, PakFindData* findData) = 0;
    virtual void FindClose(PakSearch* search) = 0;
};

// One archived file. Lives as long as the layer that registered it.
struct ArchiveEntry {
    const MappedFile* mapping = nullptr;
    std::string storedName;
    uint64_t fileTime = 0;
    uint64_t start = 0;
    uint64_t size = 0;
};

class PakInterface : public PakInterfaceBase {
  public:
    PakInterface();
    ~PakInterface() override;
    PakInterface(const PakInterface&) = delete;
    PakInterface& operator=(const PakInterface&) = delete;

    // Maps the archive and registers its files; a later archive overrides earlier names.
    // Returns false (registering at most what the data backs) when it is not a valid archive.
    bool MountArchive(const std::string& path);

    PakFile* OpenStream(const std::string& name, const char* mode) override;
    void CloseStream(PakFile* file) override;
    int SeekStream(PakFile* file, int64_t offset, int origin) override;
    int64_t TellStream(PakFile* file) override;
    size_t ReadStream(void* buffer, size_t elementSize, size_t count, PakFile* file) override;
    int GetStreamChar(PakFile* file) override;
    int UngetStreamChar(int c, PakFile* file) override;
    char* GetStreamLine(char* buffer, int size, PakFile* file) override;
    bool AtStreamEnd(PakFile* file) override;
    PakSearch* FindFirstFile(const std::string& pattern, PakFindData* findData) override;
    bool FindNextFile(PakSearch* search, PakFindData* findData) override;
    void FindClose(PakSearch* search) override;

  private:
    bool NextArchiveMatch(PakSearch& search, PakFindData* findData) const;
    void Register(const MappedFile* mapping, const std::string& storedName, uint64_t fileTime,
                  uint64_t start, uint64_t size);

    std::vector<std::unique_ptr<MappedFile>> mappings_;
    std::map<std::string, ArchiveEntry> files_;
};

// The process-wide layer (the first PakInterface alive), or null when none exists.
PakInterfaceBase* GetPakInterface();

// The file functions every reader uses: through the process-wide layer when there is one,
// otherwise straight on the real file system.
PakFile* PakOpen(const std::string& name, const char* mode);
void PakClose(PakFile* file);
int PakSeek(PakFile* file, int64_t offset, int origin);
int64_t PakTell(PakFile* file);
size_t PakRead(void* buffer, size_t elementSize, size_t count, PakFile* file);
int PakGetc(PakFile* file);
int PakUngetc(int c, PakFile* file);
char* PakGets(char* buffer, int size, PakFile* file);
bool PakEof(PakFile* file);
PakSearch* PakFindFirstFile(const std::string& pattern, PakFindData* findData);
bool PakFindNextFile(PakSearch* search, PakFindData* findData);
void PakFindClose(PakSearch* search);
// Closes a PakFile handle (the deleter of PakFileHandle).
struct PakFileCloser {
    void operator()(PakFile* file) const { PakClose(file); }
};
// An open file that closes itself.
using PakFileHandle = std::unique_ptr<PakFile, PakFileCloser>;

} // namespace Quilo
