// Helpers for fuzz entry points whose readers open files by name: a private folder per
// process (on a memory file system when there is one) and writing inputs into it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

namespace Quilo::fuzzing {

// The process's scratch folder, created on first use and removed when the process ends.
inline const std::string& ScratchFolder() {
    struct Folder {
        std::string path;
        Folder() {
            const std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                                   ? "/dev/shm"
                                                   : std::filesystem::temp_directory_path();
            // A random name nobody else has made: create_directory fails on one that exists.
            std::random_device random;
            for (int attempt = 0; attempt < 100 && path.empty(); ++attempt) {
                const auto candidate = base / ("zubbos-fuzz-" + std::to_string(random()));
                std::error_code error;
                if (std::filesystem::create_directory(candidate, error)) path = candidate.string();
            }
            if (path.empty()) std::abort();
        }
        ~Folder() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    };
    static const Folder folder;
    return folder.path;
}

// Writes the bytes to NAME in the scratch folder and returns the full path.
inline std::string WriteInput(const std::string& name, const uint8_t* data, size_t size) {
    const std::string path = ScratchFolder() + "/" + name;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
    std::fclose(file);
    return path;
}

// Removes NAME from the scratch folder (it may not exist).
inline void RemoveInput(const std::string& name) {
    std::remove((ScratchFolder() + "/" + name).c_str());
}

} // namespace Quilo::fuzzing
