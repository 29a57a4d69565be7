#include "platform/FolderBelow.h"

#include "platform/win/WideText_internal.h"

#include <vector>
#include <windows.h>

namespace Quilo {

// Each part is opened as itself (FILE_FLAG_OPEN_REPARSE_POINT) and refused when it is a
// reparse point; the handles stay open without FILE_SHARE_DELETE, so no part can be
// renamed or replaced by a link while files are written below it.
struct FolderBelow::Handle {
    std::wstring path;
    std::vector<HANDLE> held;
    ~Handle() {
        for (HANDLE part : held)
            CloseHandle(part);
    }
};

FolderBelow::FolderBelow(std::unique_ptr<Handle> handle) : handle_(std::move(handle)) {}

FolderBelow::~FolderBelow() = default;

std::unique_ptr<FolderBelow> FolderBelow::Open(const std::string& root,
                                               const std::filesystem::path& relative) {
    auto folder = std::make_unique<Handle>();
    folder->path = detail::WidePath(root);
    for (const std::filesystem::path& part : relative) {
        folder->path += L"\\" + part.wstring();
        if (!CreateDirectoryW(folder->path.c_str(), nullptr) &&
            GetLastError() != ERROR_ALREADY_EXISTS)
            return nullptr;
        HANDLE opened = CreateFileW(
            folder->path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (opened == INVALID_HANDLE_VALUE) return nullptr;
        folder->held.push_back(opened);
        BY_HANDLE_FILE_INFORMATION info{};
        if (!GetFileInformationByHandle(opened, &info) ||
            !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ||
            (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
            return nullptr;
    }
    return std::unique_ptr<FolderBelow>(new FolderBelow(std::move(folder)));
}

std::string FolderBelow::FilePath(const std::string& name) const {
    return detail::Narrow(handle_->path) + "\\" + name;
}

} // namespace Quilo
