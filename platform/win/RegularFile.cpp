/*
 * Opens files for reading only when they are regular files on a disk, at three levels: a raw
 * handle, a C run-time descriptor and a stdio stream, each built on the one before and each
 * closing what it holds when the next step fails. Failures set errno, and ErrnoFor maps system
 * errors onto the nearest C codes, with EIO for any other.
 */
#include "platform/RegularFile.h"

#include "platform/win/WideText_internal.h"
#include "platform/win/WinFiles_internal.h"

#include <cerrno>
#include <fcntl.h>
#include <io.h>

namespace Quilo {
namespace detail {

int ErrnoFor(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
        return EACCES;
    case ERROR_DISK_FULL:
        return ENOSPC;
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS:
        return EEXIST;
    default:
        return EIO;
    }
}

HANDLE OpenRegularFileHandle(const std::string& utf8Path) {
    const std::wstring widePath = WidePath(utf8Path);
    // Without FILE_FLAG_BACKUP_SEMANTICS a folder does not open at all.
    HANDLE file = CreateFileW(widePath.c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        // A folder fails to open here, so the attributes are checked afterwards to report it as
        // EINVAL rather than as the open's own error.
        const DWORD attributes = GetFileAttributesW(widePath.c_str());
        const bool folder =
            attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
        errno = folder ? EINVAL : ErrnoFor(error);
        return INVALID_HANDLE_VALUE;
    }
    // Pipes, consoles and other devices open too, but only disk files are kept.
    if (GetFileType(file) != FILE_TYPE_DISK) {
        CloseHandle(file);
        errno = EINVAL;
        return INVALID_HANDLE_VALUE;
    }
    return file;
}

} // namespace detail

int OpenRegularFileDescriptor(const std::string& path) {
    HANDLE file = detail::OpenRegularFileHandle(path);
    if (file == INVALID_HANDLE_VALUE) return -1;
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDONLY | _O_BINARY);
    if (fd < 0) {
        CloseHandle(file);
        // A failed conversion is reported as EMFILE.
        errno = EMFILE;
    }
    return fd;
}

std::FILE* OpenRegularFile(const std::string& path) {
    const int fd = OpenRegularFileDescriptor(path);
    if (fd < 0) return nullptr;
    std::FILE* file = _fdopen(fd, "rb");
    if (file == nullptr) _close(fd);
    return file;
}

} // namespace Quilo
