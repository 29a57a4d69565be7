// The arguments the running program was started with, after its own name, in UTF-8, for
// main() to hand to the application. Where main's argv already is that (POSIX: the bytes
// as given), it is taken; Windows hands main its arguments in the ANSI code page, so there
// they come from the system's wide command line instead.
#pragma once

#include <string>
#include <vector>

namespace Quilo {

std::vector<std::string> ProgramArguments(int argc, char** argv);

} // namespace Quilo
