// ProductVersion: the version a program file carries apart from its code. On Windows a
// program has it in its version resource (the file's properties show it); the
// "ProductVersion" entry is read from the US English block, Unicode first, then Western.
// A program elsewhere carries none, and the answer is "".
#pragma once

#include <string>

namespace Quilo {

// The "ProductVersion" of the program file at `path` (UTF-8); "" when it has none or the
// file cannot be read.
std::string ProductVersionOf(const std::string& path);
// The same of the running program's own file.
std::string OwnProductVersion();

} // namespace Quilo
