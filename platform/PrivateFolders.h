// Per-user folders the program makes itself (configuration, application data): private to
// the user, as the XDG base-directory rules ask, whatever the umask. The user's home and
// base folders are taken from the environment only when they are absolute paths: the XDG
// rules say a relative one is invalid and must be ignored.
#pragma once

#include <string>

namespace Quilo {

// Makes `folder` and any missing parents with mode 0700; folders that already exist keep
// their mode. False, with errno set, when one cannot be made or a part of the path is not
// a folder.
bool MakePrivateFolders(const std::string& folder);

// The user's home folder: $HOME when absolute, else the account's home from the user
// database; "" when neither is known.
std::string UserHomeFolder();

// An XDG base folder: the variable's value when it is an absolute path, else
// home + `fallbackUnderHome` (e.g. "/.config"); "" when there is no home either.
std::string XdgBaseFolder(const char* variable, const char* fallbackUnderHome);

} // namespace Quilo
