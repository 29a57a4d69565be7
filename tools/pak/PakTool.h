// zubbos-pak: makes, lists and unpacks pak archives.
//   create OUT.pak DIR...  every file below each DIR, stored under its path relative to
//                          the working directory (backslashes), with its modification time
//   list PAK               one line per file: size, modification time (UTC), name
//   extract PAK DIR        every file written below DIR with its stored time
// Messages go to the given streams; the result is the process exit code (0 success, 1 a
// failure, 2 a usage error). Extraction refuses names that would leave DIR.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace Quilo::PakTool {

int Run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& error);

} // namespace Quilo::PakTool
