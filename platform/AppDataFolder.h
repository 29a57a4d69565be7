// The per-user application-data folder: where the cache of decoded sounds, screenshots
// and the other per-user files of the application go.
#pragma once

#include <string>

namespace Quilo {

// "<data home>/<company>/<product>/" created if missing, private to the user (mode 0700):
// $XDG_DATA_HOME when set, else SDL's per-user preference folder. An empty company is left
// out of the path. Returns "" (meaning: the working folder) when no such folder can be made.
std::string AppDataFolder(const std::string& company, const std::string& product);

} // namespace Quilo
