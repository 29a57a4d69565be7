// AtomicFile: writes a file so that a crash or a full disk never leaves a half-written file
// in place of a good one. Bytes go to a temporary file beside the target; Commit flushes it
// to disk and renames it over the target. An AtomicFile destroyed without a successful
// Commit removes its temporary file and leaves the target untouched.
//
// Failure: Stream() is null when the temporary file could not be created; Commit returns
// false when any write, the flush or the rename failed.
#pragma once

#include <cstdio>
#include <string>

namespace Quilo {

class AtomicFile {
  public:
    // Opens a uniquely named temporary file in the target's folder; `path` is the file to
    // replace on Commit.
    explicit AtomicFile(const std::string& path);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // The temporary file to write to (binary), or null.
    std::FILE* Stream() const { return stream_; }
    // Flushes the temporary file to disk, closes it and renames it over the target. False
    // when anything failed since construction; the target is then untouched. Call once.
    bool Commit();

  private:
    std::string path_;
    std::string temporaryPath_;
    std::FILE* stream_ = nullptr;
};

} // namespace Quilo
