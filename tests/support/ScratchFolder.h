// ScratchFolder: a fresh, empty folder in the temporary folder, unique to this process, that is the
// working directory for as long as the object lives (unless made with kStayHere);
// destroying it restores the previous working directory and removes the folder with
// everything in it. Tests run as parallel processes, so every test that writes files
// writes them into one of these.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

namespace Quilo::testing {

class ScratchFolder {
  public:
    enum Entering { kEnter, kStayHere };

    explicit ScratchFolder(Entering entering = kEnter)
        : previous_(std::filesystem::current_path()) {
        // A random name that nobody else has made: create_directory fails on one that exists.
        std::random_device random;
        const auto temporary = std::filesystem::temp_directory_path();
        std::filesystem::path made;
        for (int attempt = 0; attempt < 100 && made.empty(); ++attempt) {
            const auto candidate = temporary / ("zubbos" + std::to_string(random()));
            std::error_code error;
            if (std::filesystem::create_directory(candidate, error)) made = candidate;
        }
        if (made.empty()) std::abort();
        root_ = std::filesystem::canonical(made);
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
