// Per-user folders the program makes itself (configuration, application data): private to
// the user, as the XDG base-directory rules ask, whatever the umask.
#pragma once

#include <string>

namespace Quilo {

// Makes `folder` and any missing parents with mode 0700; folders that already exist keep
// their mode. False, with errno set, when one cannot be made or a part of the path is not
// a folder.
bool MakePrivateFolders(const std::string& folder);

} // namespace Quilo
