#include "platform/FileReplace.h"
#include "platform/FileReplace_internal.h"
#include "platform/FileSync.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace Quilo {

std::FILE* CreateTemporaryBeside(const std::string& target, std::string& temporaryPath) {
    // Beside the target, so the rename stays on one file system.
    std::string pattern = detail::TemporaryNamePrefix(target) + "XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) return nullptr;
    std::FILE* stream = ::fdopen(fd, "wb");
    if (!stream) {
        ::close(fd);
        std::remove(pattern.c_str());
        return nullptr;
    }
    temporaryPath = pattern;
    return stream;
}

bool CommitTemporary(std::FILE* stream, const std::string& temporaryPath,
                     const std::string& target) {
    // mkstemp makes the file readable by its owner only; give it the usual permissions.
    const bool written = std::fflush(stream) == 0 && !std::ferror(stream) &&
                         ::fchmod(::fileno(stream), 0644) == 0 && SyncToDisk(::fileno(stream));
    const bool closed = std::fclose(stream) == 0;
    return written && closed && std::rename(temporaryPath.c_str(), target.c_str()) == 0;
}

void RemoveTemporary(const std::string& temporaryPath) {
    std::remove(temporaryPath.c_str());
}

} // namespace Quilo
