// RegularFile: opening a file named from outside for reading, as what it must be. The open
// does not block (a FIFO or a device would otherwise hang the open or the first read, before
// any window shows), and anything but a regular file is refused; the descriptor is then put
// back to blocking reads. Symbolic links to regular files are followed.
//
// Failure: -1 or null, with errno set (EINVAL for a file that is not a regular one).
#pragma once

#include <cstdio>
#include <string>

namespace Quilo {

// A read-only descriptor (close-on-exec) the caller closes.
int OpenRegularFileDescriptor(const std::string& path);
// The same as a binary stdio stream the caller closes with fclose.
std::FILE* OpenRegularFile(const std::string& path);

} // namespace Quilo
