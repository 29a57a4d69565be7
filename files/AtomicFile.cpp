/*
 * Builds AtomicFile on platform helpers; temporaryPath_ stays set until a commit succeeds, so the
 * destructor removes the temporary file on every other path.
 */
#include "files/AtomicFile.h"

#include "platform/FileReplace.h"
#include "platform/KeptFiles.h"

namespace Quilo {

AtomicFile::AtomicFile(const std::string& path) : path_(path) {
    stream_ = CreateTemporaryBeside(path, temporaryPath_);
}

AtomicFile::~AtomicFile() {
    if (stream_) std::fclose(stream_);
    if (!temporaryPath_.empty()) RemoveTemporary(temporaryPath_);
}

bool AtomicFile::Commit() {
    if (!stream_) return false;
    std::FILE* stream = stream_;
    // Cleared first because the commit takes the stream over, and the destructor must not close it
    // again.
    stream_ = nullptr;
    if (!CommitTemporary(stream, temporaryPath_, path_)) return false;
    temporaryPath_.clear();
    KeepSavedFiles();
    return true;
}

} // namespace Quilo
