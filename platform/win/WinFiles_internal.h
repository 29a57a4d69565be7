// Opening files named from outside on Windows as what they must be: regular files on a
// disk, never a pipe, a device or a folder (the Windows form of the POSIX side's
// O_NONBLOCK + fstat check). Shared by RegularFile and MappedFile.
#pragma once

#include <string>
#include <windows.h>

namespace Quilo::detail {

// A handle for reading the file at `utf8Path`, or INVALID_HANDLE_VALUE with errno set
// (EINVAL for something that is not a regular file, ENOENT, EACCES, ...). The file may be
// renamed or replaced while open, as on POSIX.
HANDLE OpenRegularFileHandle(const std::string& utf8Path);

// errno's value for a Windows error code.
int ErrnoFor(DWORD error);

} // namespace Quilo::detail
