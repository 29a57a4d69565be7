// ResourceLimits: what the process may use, checked once at start-up so that a limit too
// small for the program is named instead of showing up later as files, sounds or the
// window silently failing to open.
#pragma once

#include <string>

namespace Quilo {

// Makes sure `needed` files may be open at once, raising the soft limit up to the hard one
// when it is lower. False, with a one-line `problem` to show, when the hard limit is lower.
bool EnsureOpenFileLimit(int needed, std::string& problem);

} // namespace Quilo
