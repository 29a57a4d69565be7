/*
 * Opens a folder below a root one step at a time, creating missing steps, and keeps the last
 * folder's descriptor so its files can be named by path later. Each step opens relative to the
 * previous descriptor without following links, so a link anywhere below the root ends the walk
 * instead of leading elsewhere.
 */
#include "platform/FolderBelow.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Quilo {

struct FolderBelow::Handle {
    int fd = -1;
    ~Handle() {
        if (fd >= 0) ::close(fd);
    }
};

FolderBelow::FolderBelow(std::unique_ptr<Handle> handle) : handle_(std::move(handle)) {}

FolderBelow::~FolderBelow() = default;

std::unique_ptr<FolderBelow> FolderBelow::Open(const std::string& root,
                                               const std::filesystem::path& relative) {
    auto folder = std::make_unique<Handle>();
    folder->fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (const std::filesystem::path& part : relative) {
        if (folder->fd < 0) break;
        const int flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
        int next = ::openat(folder->fd, part.c_str(), flags);
        // Only a missing step is created; any other failure, such as a link, leaves -1 and ends
        // the walk.
        if (next < 0 && errno == ENOENT && ::mkdirat(folder->fd, part.c_str(), 0755) == 0)
            next = ::openat(folder->fd, part.c_str(), flags);
        ::close(folder->fd);
        folder->fd = next;
    }
    if (folder->fd < 0) return nullptr;
    return std::unique_ptr<FolderBelow>(new FolderBelow(std::move(folder)));
}

// Its /proc/self/fd name: the folder we opened, whatever has been renamed since.
std::string FolderBelow::FilePath(const std::string& name) const {
    return "/proc/self/fd/" + std::to_string(handle_->fd) + "/" + name;
}

} // namespace Quilo
