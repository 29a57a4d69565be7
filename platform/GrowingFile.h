// GrowingFile: a file written in pieces while a program runs, under a working name beside
// its target, and put in place under the target's name when complete. What Append wrote
// is in the file once it returns, so a killed process loses none of it; Finish makes the
// file durable and renames it over the target, so the target is always either the old
// file or the whole new one.
//
// Only regular files and new names are written: a working name or a target that is
// anything else (a FIFO, a device, a folder, a symbolic link) is refused, never replaced.
// A working file is held for its writer: another program's Open of it is refused.
//
// Failure: false, with Error() saying why in words for the player. A failed Append leaves
// the file's contents unknown: Rewind and write it again, or give it up.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace Quilo {

class GrowingFile {
  public:
    GrowingFile() = default;
    // Closes the working file and leaves it where it is.
    ~GrowingFile();
    GrowingFile(const GrowingFile&) = delete;
    GrowingFile& operator=(const GrowingFile&) = delete;

    // Creates `workingPath` (or empties a regular file of that name) for `targetPath`.
    bool Open(const std::string& workingPath, const std::string& targetPath);
    bool Append(std::span<const uint8_t> bytes);
    // Over bytes already appended.
    bool WriteAt(uint64_t offset, std::span<const uint8_t> bytes);
    // Empties the file; the next Append starts it again.
    bool Rewind();
    // Flushes the file to disk and renames it over the target; closed either way.
    bool Finish();
    // Closes and deletes the working file, leaving the target as it was (a start that
    // failed keeps nothing). Whatever has been put under the working name since is kept.
    void Discard();

    bool IsOpen() const { return fd_ >= 0; }
    const std::string& Error() const { return error_; }

  private:
    bool Fail(const std::string& why);

    int fd_ = -1;
    uint64_t size_ = 0;
    std::string workingPath_;
    std::string targetPath_;
    std::string error_;
};

} // namespace Quilo
