#include "platform/ResourceLimits.h"

#include <cstdio>

namespace Quilo {

// Windows hands out file handles as they are asked for; only the C run-time's table of
// streams has a ceiling, which we raise to what is needed (its default is 512).
bool EnsureOpenFileLimit(int needed, std::string& problem) {
    if (_getmaxstdio() >= needed || _setmaxstdio(needed) != -1) return true;
    problem = "the C run-time allows only " + std::to_string(_getmaxstdio()) + " open files, " +
              std::to_string(needed) + " are needed";
    return false;
}

} // namespace Quilo
