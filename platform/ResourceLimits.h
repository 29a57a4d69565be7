// ResourceLimits: what the process may use, checked once at start-up so that a limit too
// small for the program is named instead of showing up later as files, sounds or the
// window silently failing to open.
#pragma once

#include <string>

namespace Quilo {

// Makes sure `needed` more files may be opened besides those already open (inherited ones
// count: a starter that leaves descriptors open takes them from the limit), raising the
// soft limit up to the hard one when there is too little room. False, with a one-line
// `problem` naming the limit and what is already open, when the hard limit leaves too
// little.
bool EnsureOpenFileLimit(int needed, std::string& problem);

} // namespace Quilo
