/*
 * Reads and changes the process's current folder.
 */
#include "platform/WorkingFolder.h"

#include <cerrno>
#include <unistd.h>
#include <vector>

namespace Quilo {

std::string WorkingFolder() {
    std::vector<char> name(256);
    // ERANGE means the buffer was too short, so it doubles from 256 until the path fits.
    while (::getcwd(name.data(), name.size()) == nullptr) {
        if (errno != ERANGE) return "";
        name.resize(name.size() * 2);
    }
    return name.data();
}

bool ChangeWorkingFolder(const std::string& folder) {
    return ::chdir(folder.c_str()) == 0;
}

} // namespace Quilo
