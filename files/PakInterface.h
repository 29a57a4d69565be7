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
    const ArchiveEntry* entry = nullptr; // the archived file, or null for a real one
    int64_t position = 0;                // read position within the archived file
    std::FILE* realFile = nullptr;       // the real file, or null for an archived one
};

// What a search reports for each found file. Times are 100-ns intervals since 1601-01-01.
struct PakFindData {
    static constexpr uint32_t kDirectory = 0x10; // the attributes bit of a folder
    std::string fileName;                        // the name alone, without its folder
    uint32_t attributes = 0;                     // kDirectory or 0
    uint64_t size = 0;                           // bytes
    uint64_t creationTime = 0;                   // the same as writeTime
    uint64_t accessTime = 0;                     // the same as writeTime
    uint64_t writeTime = 0;                      // stored time (archive) or last change (disk)
};

struct PakSearch;
// The file access behind the Pak* functions, from an archive or the file system.
class PakInterfaceBase {
  public:
    virtual ~PakInterfaceBase() = default;
    // Opens a file for reading (archived first) or, with a writing mode, a real file; `mode`
    // is fopen's. Null when it cannot be opened; the caller passes the file to CloseStream.
    virtual PakFile* OpenStream(const std::string& name, const char* mode) = 0;
    // Closes and frees the file; null is ignored.
    virtual void CloseStream(PakFile* file) = 0;
    // origin is SEEK_SET, SEEK_CUR or SEEK_END; returns 0 on success.
    virtual int SeekStream(PakFile* file, int64_t offset, int origin) = 0;
    // The read position in bytes from the file's start, or -1.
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
    // True once a read has reached the end of the file.
    virtual bool AtStreamEnd(PakFile* file) = 0;
    // Lists archived entries matching the pattern first, then matching files on disk.
    // Returns null when nothing matches; otherwise pass the search back to FindClose.
    virtual PakSearch* FindFirstFile(const std::string& pattern, PakFindData* findData) = 0;
    // The next match into findData; false when there is none left.
    virtual bool FindNextFile(PakSearch* search, PakFindData* findData) = 0;
    // Ends a search and frees it; null is ignored.
    virtual void FindClose(PakSearch* search) = 0;
};

// One archived file. Lives as long as the layer that registered it.
struct ArchiveEntry {
    const MappedFile* mapping = nullptr; // the archive's mapping (owned by the layer)
    std::string storedName;              // the name as the archive spells it
    uint64_t fileTime = 0;               // 100-ns intervals since 1601-01-01
    uint64_t start = 0;                  // offset of the masked data in the mapping
    uint64_t size = 0;                   // bytes
};

// The archive-backed layer a program makes once at start-up (ZurerEzaBase does) and mounts
// its archives on.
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
// Opens `name` (a path relative to the working folder; "/" or "\\" between folders) with
// fopen's `mode`; null when missing. Pass the file to PakClose, or hold it in a
// PakFileHandle.
PakFile* PakOpen(const std::string& name, const char* mode);
// Closes a file of PakOpen; null is ignored.
void PakClose(PakFile* file);
// Moves the read position (origin SEEK_SET, SEEK_CUR or SEEK_END); 0 on success.
int PakSeek(PakFile* file, int64_t offset, int origin);
// The read position in bytes, or -1.
int64_t PakTell(PakFile* file);
// Reads up to `count` elements of `elementSize` bytes; returns the whole elements read.
size_t PakRead(void* buffer, size_t elementSize, size_t count, PakFile* file);
// The next byte (carriage returns skipped), or -1 at the end.
int PakGetc(PakFile* file);
// Steps back one byte, so that the next read returns it again.
int PakUngetc(int c, PakFile* file);
// Reads one line into `buffer` (at most size - 1 bytes, terminated) and returns it, or
// null at the end. Carriage returns are dropped but the line feed is kept, as fgets does:
// strip it before drawing the text, or a font shows it as a box.
char* PakGets(char* buffer, int size, PakFile* file);
// True once a read has reached the end.
bool PakEof(PakFile* file);
// Starts a search for `pattern` (a folder and a name with "*" and "?"): archived matches
// first, then files on disk. The first match goes into findData; null when none. Pass the
// search to PakFindClose.
PakSearch* PakFindFirstFile(const std::string& pattern, PakFindData* findData);
// The next match into findData; false when there is none left.
bool PakFindNextFile(PakSearch* search, PakFindData* findData);
// Ends a search of PakFindFirstFile; null is ignored.
void PakFindClose(PakSearch* search);
// Closes a PakFile handle (the deleter of PakFileHandle).
struct PakFileCloser {
    // Calls PakClose.
    void operator()(PakFile* file) const { PakClose(file); }
};
// An open file that closes itself.
using PakFileHandle = std::unique_ptr<PakFile, PakFileCloser>;

} // namespace Quilo
