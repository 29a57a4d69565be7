// The per-user application-data folder: where the cache of decoded sounds, screenshots,
// demos and the other per-user files of the application go. Never the working folder: a
// game started from its install runs in its data folder, which is not the player's.
#pragma once

#include <string>

namespace Quilo {

// "<data home>/<company>/<product>/", nothing made: the data home is $XDG_DATA_HOME when
// it is an absolute path, else ~/.local/share (the home from $HOME or the user database).
// An empty company is left out of the path. "" when no home is known at all.
std::string AppDataFolderPath(const std::string& company, const std::string& product);

// The same folder, made if missing and private to the user (mode 0700). When it cannot be
// made (no home, a file in the way) says why on standard error once per call and returns
// "": the caller then writes nothing.
std::string AppDataFolder(const std::string& company, const std::string& product);

} // namespace Quilo
