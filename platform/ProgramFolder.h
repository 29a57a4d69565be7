// The folder the running program's file lives in, for finding what was installed or
// built beside it.
#pragma once

#include <string>

namespace Quilo {

// Asks the system first; where it does not say (no /proc), the program's path as it was
// started (argv[0]) when that names a file. Empty when neither tells.
std::string ProgramFolder(const char* startedAs = nullptr);

} // namespace Quilo
