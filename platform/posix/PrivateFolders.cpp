/*
 * Creates folders only their owner can use, and finds the user's home folder and the XDG base
 * folders.
 */
#include "platform/PrivateFolders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace Quilo {

bool MakePrivateFolders(const std::string& folder) {
    // Each prefix that ends before a slash is made in turn. The search starts past the first
    // character, so a leading slash is not a prefix: for /a/b/c it makes /a and /a/b, then /a/b/c.
    // Prefixes that already exist keep their modes.
    for (size_t slash = folder.find('/', 1); slash != std::string::npos;
         slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    if (::mkdir(folder.c_str(), 0700) == 0) return true;
    if (errno != EEXIST) return false;
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) return false;
    // An existing path counts only if it is a folder; its mode is left as it is.
    if (S_ISDIR(info.st_mode)) return true;
    errno = ENOTDIR;
    return false;
}

std::string UserHomeFolder() {
    if (const char* home = std::getenv("HOME"); home && home[0] == '/') return home;
    // Started without HOME (a service, `env -i`): the account still has a home.
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? size_t(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
        !found->pw_dir || found->pw_dir[0] != '/')
        return "";
    return found->pw_dir;
}

std::string XdgBaseFolder(const char* variable, const char* fallbackUnderHome) {
    if (const char* value = std::getenv(variable); value && value[0] == '/') return value;
    const std::string home = UserHomeFolder();
    return home.empty() ? "" : home + fallbackUnderHome;
}

} // namespace Quilo
