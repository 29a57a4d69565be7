// FileSync: makes the bytes written to an open file (a POSIX descriptor) outlast a crash of
// the system before they are given their final name. On a desktop the disk keeps them once
// synced; a browser's files live in memory until the page copies them into its storage
// (platform/KeptFiles.h), so there it has nothing to do.
#pragma once

namespace Quilo {

// False with errno set when the system could not sync the file.
bool SyncToDisk(int fd);

} // namespace Quilo
