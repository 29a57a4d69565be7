/*
 * Maps a regular file read-only into memory for its whole length. Open checks the file through the
 * shared regular-file opener, rejects sizes beyond the address space, and closes the file and
 * mapping handles once the view exists; the destructor unmaps the view.
 */
#include "platform/MappedFile.h"

#include "platform/win/WinFiles_internal.h"

namespace Quilo {

std::unique_ptr<MappedFile> MappedFile::Open(const std::string& path) {
    HANDLE file = detail::OpenRegularFileHandle(path);
    if (file == INVALID_HANDLE_VALUE) return nullptr;
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file, &size) || uint64_t(size.QuadPart) > SIZE_MAX) {
        CloseHandle(file);
        return nullptr;
    }
    // An empty file cannot be mapped, so it yields an object with no data.
    if (size.QuadPart == 0) {
        CloseHandle(file);
        return std::unique_ptr<MappedFile>(new MappedFile(nullptr, 0));
    }
    HANDLE mapping = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    CloseHandle(file);
    if (mapping == nullptr) return nullptr;
    const void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
    // The view keeps its own reference to the mapping and the file.
    CloseHandle(mapping);
    if (view == nullptr) return nullptr;
    return std::unique_ptr<MappedFile>(
        new MappedFile(static_cast<const uint8_t*>(view), size_t(size.QuadPart)));
}

MappedFile::~MappedFile() {
    if (data_) UnmapViewOfFile(data_);
}

} // namespace Quilo
