// The name the running program is known by on its command line ("mygame"), for usage
// messages: the file name it was started as, without folders (and without ".exe").
#pragma once

#include <string>

namespace Quilo {

std::string ProgramName();

} // namespace Quilo
