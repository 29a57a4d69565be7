#include "platform/GrowingFile.h"

#include "platform/FileSync.h"
#include "platform/KeptFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Quilo {
namespace {

const char* const kNotRegular = "it is not a regular file";
const char* const kHeldElsewhere = "another program is writing it";

// Whether `path` may be written over: it does not exist or is a regular file (a link is
// not followed). "" or why not.
std::string WritableTarget(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return errno == ENOENT ? "" : std::strerror(errno);
    return S_ISREG(info.st_mode) ? "" : kNotRegular;
}

bool WriteAll(int fd, const uint8_t* data, size_t size, off_t offset) {
    while (size > 0) {
        const ssize_t written = ::pwrite(fd, data, size, offset);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            if (written == 0) errno = ENOSPC;
            return false;
        }
        data += written;
        size -= size_t(written);
        offset += written;
    }
    return true;
}

} // namespace

GrowingFile::~GrowingFile() {
    if (fd_ >= 0) ::close(fd_);
}

bool GrowingFile::Fail(const std::string& why) {
    error_ = why;
    return false;
}

bool GrowingFile::Open(const std::string& workingPath, const std::string& targetPath) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    size_ = 0;
    workingPath_ = workingPath;
    targetPath_ = targetPath;
    if (const std::string why = WritableTarget(targetPath); !why.empty()) return Fail(why);
    // Without O_NONBLOCK a FIFO would hang the open until someone reads it; without
    // O_NOFOLLOW a planted link would send our bytes elsewhere. Emptied only once known
    // to be a regular file.
    const int fd =
        ::open(workingPath.c_str(),
               O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) return Fail(errno == ELOOP ? kNotRegular : std::strerror(errno));
    struct stat info {};
    const int flags = ::fcntl(fd, F_GETFL);
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return Fail(kNotRegular);
    }
    // Another copy of the program writing the same name holds it locked (as Windows holds
    // an open file): its file is left alone rather than emptied under it.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        return Fail(error == EWOULDBLOCK ? kHeldElsewhere : std::strerror(error));
    }
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 || ::ftruncate(fd, 0) != 0) {
        const int error = errno;
        ::close(fd);
        return Fail(std::strerror(error));
    }
    fd_ = fd;
    return true;
}

bool GrowingFile::Append(std::span<const uint8_t> bytes) {
    if (fd_ < 0) return Fail("the file is not open");
    if (!WriteAll(fd_, bytes.data(), bytes.size(), off_t(size_))) return Fail(std::strerror(errno));
    size_ += bytes.size();
    return true;
}

bool GrowingFile::WriteAt(uint64_t offset, std::span<const uint8_t> bytes) {
    if (fd_ < 0) return Fail("the file is not open");
    if (offset + bytes.size() > size_) return Fail("writing past the end");
    if (!WriteAll(fd_, bytes.data(), bytes.size(), off_t(offset)))
        return Fail(std::strerror(errno));
    return true;
}

bool GrowingFile::Rewind() {
    if (fd_ < 0) return Fail("the file is not open");
    if (::ftruncate(fd_, 0) != 0) return Fail(std::strerror(errno));
    size_ = 0;
    return true;
}

void GrowingFile::Discard() {
    if (fd_ < 0) return;
    // Removed only while the name still leads to the file written: whatever has been put
    // in its place since is not ours to delete.
    struct stat ours {};
    struct stat named {};
    if (::fstat(fd_, &ours) == 0 && ::lstat(workingPath_.c_str(), &named) == 0 &&
        ours.st_dev == named.st_dev && ours.st_ino == named.st_ino) {
        ::unlink(workingPath_.c_str());
    }
    ::close(fd_);
    fd_ = -1;
}

bool GrowingFile::Finish() {
    if (fd_ < 0) return Fail("the file is not open");
    const bool synced = SyncToDisk(fd_);
    const int syncError = errno;
    const bool closed = ::close(fd_) == 0;
    const int closeError = errno;
    fd_ = -1;
    if (!synced) return Fail(std::strerror(syncError));
    if (!closed) return Fail(std::strerror(closeError));
    // Looked at again: the target may have been replaced while the file grew.
    if (const std::string why = WritableTarget(targetPath_); !why.empty()) return Fail(why);
    if (std::rename(workingPath_.c_str(), targetPath_.c_str()) != 0)
        return Fail(std::strerror(errno));
    KeepSavedFiles();
    return true;
}

} // namespace Quilo
