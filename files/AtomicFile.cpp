#include "files/AtomicFile.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace Quilo {

AtomicFile::AtomicFile(const std::string& path) : path_(path) {
    // Beside the target, so the rename stays on one file system.
    std::string pattern = path + ".XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) return;
    temporaryPath_ = pattern;
    stream_ = ::fdopen(fd, "wb");
    if (!stream_) {
        ::close(fd);
        std::remove(temporaryPath_.c_str());
        temporaryPath_.clear();
    }
}

AtomicFile::~AtomicFile() {
    if (stream_) std::fclose(stream_);
    if (!temporaryPath_.empty()) std::remove(temporaryPath_.c_str());
}

bool AtomicFile::Commit() {
    if (!stream_) return false;
    // mkstemp makes the file readable by its owner only; give it the usual permissions.
    const bool written = std::fflush(stream_) == 0 && !std::ferror(stream_) &&
                         ::fchmod(::fileno(stream_), 0644) == 0 && ::fsync(::fileno(stream_)) == 0;
    const bool closed = std::fclose(stream_) == 0;
    stream_ = nullptr;
    if (!written || !closed) return false;
    if (std::rename(temporaryPath_.c_str(), path_.c_str()) != 0) return false;
    temporaryPath_.clear();
    return true;
}

} // namespace Quilo
