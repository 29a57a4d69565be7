#include "platform/ProgramFolder.h"

#include <filesystem>
#include <system_error>

namespace Quilo {

std::string ProgramFolder(const char* startedAs) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (!error) return program.parent_path().string();
    // A bare name was found on PATH: it says nothing about where the file is.
    const std::string path = startedAs ? startedAs : "";
    if (path.find('/') == std::string::npos) return "";
    const fs::path resolved = fs::canonical(path, error);
    return error ? std::string() : resolved.parent_path().string();
}

} // namespace Quilo
