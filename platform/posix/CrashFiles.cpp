// The crash report's files and messages (platform/CrashSignals.h), with the system's calls
// that are safe in a signal handler.
#include "platform/CrashSignals.h"
#include "platform/FileSync.h"
#include "platform/KeptFiles.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace Quilo {

// Writes the text to partialPath, syncs and closes it, and renames it onto path only once all of
// it is on disk. It returns 0, or the errno of the first step that failed, and removes the partial
// file on any failure.
int WriteCrashFile(const char* path, const char* partialPath, const char* text, size_t length) {
    // O_NOFOLLOW makes a symbolic link at partialPath fail with ELOOP instead of being written
    // through.
    const int file = open(partialPath, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (file < 0) return errno;
    int error = 0;
    while (length > 0 && error == 0) {
        const ssize_t wrote = write(file, text, length);
        // A short write advances and loops, and EINTR retries. A zero-byte write counts as EIO, so
        // the loop cannot spin forever.
        if (wrote > 0) {
            text += wrote, length -= size_t(wrote);
        } else if (wrote < 0 && errno != EINTR) {
            error = errno;
        } else if (wrote == 0) {
            error = EIO;
        }
    }
    if (error == 0 && !SyncToDisk(file)) error = errno;
    // A close error is kept only when no earlier step failed.
    if (close(file) != 0 && error == 0) error = errno;
    if (error == 0 && rename(partialPath, path) != 0) error = errno;
    if (error != 0) unlink(partialPath);
    if (error == 0) KeepSavedFiles();
    return error;
}

int RemoveCrashFile(const char* path) {
    // A file that is already absent counts as removed.
    return unlink(path) == 0 || errno == ENOENT ? 0 : errno;
}

const char* CrashErrorText(int error) {
    switch (error) {
    case ENOSPC:
        return "no space left on the device";
    case EDQUOT:
        return "disk quota exceeded";
    case EROFS:
        return "read-only file system";
    case EACCES:
    case EPERM:
        return "permission denied";
    case ENOENT:
        return "no such folder";
    case ENOTDIR:
        return "not a folder";
    case ELOOP:
        return "a symbolic link stands in the way";
    case EISDIR:
        return "a folder stands in the way";
    case EIO:
        return "input/output error";
    case EFBIG:
        return "file too large";
    case ENAMETOOLONG:
        return "name too long";
    default:
        return "the system refused it";
    }
}

// Writes straight to stderr until all is written, retries on EINTR, and gives up silently on any
// other failure.
void CrashSay(const char* text, size_t length) {
    while (length > 0) {
        const ssize_t wrote = write(STDERR_FILENO, text, length);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return;
        text += wrote, length -= size_t(wrote);
    }
}

} // namespace Quilo
