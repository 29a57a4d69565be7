// FolderBelow: a folder below a root folder, made where missing, reached without following
// any link inside the root (a link planted there, out/sub -> ../victim, cannot send files
// elsewhere; on Windows a junction or other reparse point is refused the same way). Files
// are then written into it by the name FilePath gives, which goes through the folder that
// was opened rather than by a path that could be re-routed after the check. The root
// itself is taken as the user named it. The object holds the folder open.
//
// Failure: Open returns null when a part cannot be made or opened or is a link.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace Quilo {

class FolderBelow {
  public:
    static std::unique_ptr<FolderBelow> Open(const std::string& root,
                                             const std::filesystem::path& relative);
    ~FolderBelow();
    FolderBelow(const FolderBelow&) = delete;
    FolderBelow& operator=(const FolderBelow&) = delete;

    // The path to write the file `name` inside the folder by.
    std::string FilePath(const std::string& name) const;

  private:
    struct Handle;
    explicit FolderBelow(std::unique_ptr<Handle> handle);
    std::unique_ptr<Handle> handle_;
};

} // namespace Quilo
