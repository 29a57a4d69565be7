/*
 * Reads where /proc/self/exe points and returns its parent ("/opt/game/bin/game" gives
 * "/opt/game/bin"), or "" when the link cannot be read.
 */
#include "platform/ProgramFolder.h"

#include <filesystem>
#include <system_error>

namespace Quilo {

std::string ProgramFolder() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : program.parent_path().string();
}

} // namespace Quilo
