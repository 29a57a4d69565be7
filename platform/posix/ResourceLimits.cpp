#include "platform/ResourceLimits.h"

#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>

namespace Quilo {
namespace {

// Open descriptors: all of them, and those numbered below `limit` (the ones that take a
// place the limit counts). Nothing when they cannot be counted.
struct OpenDescriptors {
    rlim_t all = 0;
    rlim_t below = 0;
};

bool CountFromFolder(rlim_t limit, OpenDescriptors& open) {
    // One entry per open descriptor, the folder's own among them (Linux, then the BSDs).
    for (const char* folder : {"/proc/self/fd", "/dev/fd"}) {
        DIR* listing = ::opendir(folder);
        if (!listing) continue;
        const int own = ::dirfd(listing);
        open = {};
        while (const dirent* entry = ::readdir(listing)) {
            char* end = nullptr;
            const long fd = std::strtol(entry->d_name, &end, 10);
            if (end == entry->d_name || *end != '\0' || fd == own) continue;
            ++open.all;
            if (limit == RLIM_INFINITY || rlim_t(fd) < limit) ++open.below;
        }
        ::closedir(listing);
        return true;
    }
    return false;
}

// Without such a folder (or with every descriptor taken, so that it cannot be opened),
// each place under the limit is asked; a limit that large leaves room anyway.
bool CountByProbing(rlim_t limit, OpenDescriptors& open) {
    constexpr rlim_t kMostProbed = 1 << 16;
    if (limit == RLIM_INFINITY || limit > kMostProbed) return false;
    open = {};
    for (rlim_t fd = 0; fd < limit; ++fd)
        if (::fcntl(int(fd), F_GETFD) != -1) ++open.below;
    open.all = open.below;
    return true;
}

} // namespace

bool EnsureOpenFileLimit(int needed, std::string& problem) {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return true;
    if (limit.rlim_cur == RLIM_INFINITY) return true;
    OpenDescriptors open;
    if (!CountFromFolder(limit.rlim_cur, open) && !CountByProbing(limit.rlim_cur, open))
        return true;
    const auto more = rlim_t(needed);
    if (limit.rlim_cur - open.below >= more) return true;
    // Room for every descriptor open now plus the ones needed, wherever the open ones are.
    const rlim_t want = open.all + more;
    if (limit.rlim_max == RLIM_INFINITY || limit.rlim_max >= want) {
        limit.rlim_cur = want;
        if (::setrlimit(RLIMIT_NOFILE, &limit) == 0) return true;
    }
    problem = "only " + std::to_string(limit.rlim_max) + " files may be open at once and " +
              std::to_string(open.all) + " of them are already open; " + std::to_string(needed) +
              " more are needed (see ulimit -n; files left open by whatever started the "
              "program count too)";
    return false;
}

} // namespace Quilo
