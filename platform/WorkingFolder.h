// WorkingFolder: the process's working folder, read and changed by its UTF-8 name. On
// Windows the name crosses the system as UTF-16, so a folder named outside the ANSI code
// page (an install folder "Jeux-données" on an English system) can be entered and named.
//
// Failure: WorkingFolder returns "" when the system cannot say; ChangeWorkingFolder
// returns false with errno set and leaves the working folder as it was.
#pragma once

#include <string>

namespace Quilo {

std::string WorkingFolder();
bool ChangeWorkingFolder(const std::string& folder);

} // namespace Quilo
