// The folder the running program's file lives in, for finding what was installed or
// built beside it. Empty when the system does not say (no /proc).
#pragma once

#include <string>

namespace Quilo {

std::string ProgramFolder();

} // namespace Quilo
