/*
 * Flushes a descriptor's data to disk with fsync, reporting success.
 */
#include "platform/FileSync.h"

#include <unistd.h>

namespace Quilo {

bool SyncToDisk(int fd) {
    return ::fsync(fd) == 0;
}

} // namespace Quilo
