#include "platform/ResourceLimits.h"

#include <cstdio>

namespace Quilo {

// Windows hands out file handles as they are asked for, and handles a starter left open
// take nothing from us; only the C run-time's table of streams has a ceiling (512 by
// default), where the three standard streams already sit beside what is needed.
bool EnsureOpenFileLimit(int needed, std::string& problem) {
    constexpr int kStandardStreams = 3;
    const int want = needed + kStandardStreams;
    if (_getmaxstdio() >= want || _setmaxstdio(want) != -1) return true;
    problem = "the C run-time allows only " + std::to_string(_getmaxstdio()) + " open files, " +
              std::to_string(needed) + " more are needed";
    return false;
}

} // namespace Quilo
