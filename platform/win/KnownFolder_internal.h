// The folders Windows names for the user (the profile, the roaming application data), as
// UTF-8. Shared by the per-user folder and the home folder.
#pragma once

#include <string>
#include <windows.h>

#include <shlobj.h>

namespace Quilo::detail {

// "" when the system names no such folder.
std::string KnownFolder(const KNOWNFOLDERID& id);

} // namespace Quilo::detail
