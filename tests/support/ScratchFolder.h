// ScratchFolder: a fresh, empty folder under /tmp, unique to this process, that is the
// working directory for as long as the object lives (unless made with kStayHere);
// destroying it restores the previous working directory and removes the folder with
// everything in it. Tests run as parallel processes, so every test that writes files
// writes them into one of these.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace Quilo::testing {

class ScratchFolder {
  public:
    enum Entering { kEnter, kStayHere };

    explicit ScratchFolder(Entering entering = kEnter)
        : previous_(std::filesystem::current_path()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "zubbosXXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        root_ = std::filesystem::canonical(pattern);
        if (entering == kEnter) std::filesystem::current_path(root_);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::current_path(previous_, ignored);
        std::filesystem::remove_all(root_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Root() const { return root_; }

  private:
    std::filesystem::path previous_;
    std::filesystem::path root_;
};

} // namespace Quilo::testing
