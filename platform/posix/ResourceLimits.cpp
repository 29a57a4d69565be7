#include "platform/ResourceLimits.h"

#include <sys/resource.h>

namespace Quilo {

bool EnsureOpenFileLimit(int needed, std::string& problem) {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return true;
    const auto want = rlim_t(needed);
    if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= want) return true;
    if (limit.rlim_max == RLIM_INFINITY || limit.rlim_max >= want) {
        limit.rlim_cur = want;
        if (::setrlimit(RLIMIT_NOFILE, &limit) == 0) return true;
    }
    problem = "only " + std::to_string(limit.rlim_max) + " files may be open at once, " +
              std::to_string(needed) + " are needed (see ulimit -n)";
    return false;
}

} // namespace Quilo
