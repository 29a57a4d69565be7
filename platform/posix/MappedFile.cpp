/*
 * Maps a regular file read-only into memory for the life of a MappedFile, which unmaps it when
 * destroyed.
 */
#include "platform/MappedFile.h"

#include "platform/RegularFile.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Quilo {

std::unique_ptr<MappedFile> MappedFile::Open(const std::string& path) {
    const int fd = OpenRegularFileDescriptor(path);
    if (fd < 0) return nullptr;
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        ::close(fd);
        return nullptr;
    }
    const size_t size = size_t(info.st_size);
    // mmap refuses a length of zero, so an empty file gives an object with no data and nothing to
    // unmap later.
    if (size == 0) {
        ::close(fd);
        return std::unique_ptr<MappedFile>(new MappedFile(nullptr, 0));
    }
    void* view = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    // The mapping keeps its own reference to the file.
    ::close(fd);
    if (view == MAP_FAILED) return nullptr;
    return std::unique_ptr<MappedFile>(new MappedFile(static_cast<const uint8_t*>(view), size));
}

MappedFile::~MappedFile() {
    if (data_) ::munmap(const_cast<uint8_t*>(data_), size_);
}

} // namespace Quilo
