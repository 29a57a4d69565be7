/*
 * Creates each prefix of the path, then the path itself, with mode 0700; prefixes that already
 * exist are passed over.
 */
#include "platform/PrivateFolders.h"

#include <sys/stat.h>

#include <cerrno>

namespace Quilo {

bool MakePrivateFolders(const std::string& folder) {
    // Searching from index 1 skips a leading slash, so "/a/b/c" tries "/a" and then "/a/b" before
    // the full path.
    for (size_t slash = folder.find('/', 1); slash != std::string::npos;
         slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    if (::mkdir(folder.c_str(), 0700) == 0) return true;
    if (errno != EEXIST) return false;
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) return false;
    if (S_ISDIR(info.st_mode)) return true;
    errno = ENOTDIR;
    return false;
}

} // namespace Quilo
