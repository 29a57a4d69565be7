// DataFolder: where a program's data is when it is not in the working folder. Game data
// paths are relative to the working folder; a program started from elsewhere (a desktop
// menu, a terminal in the home folder) changes to the first of its known data folders
// that holds the data, and reports every place it looked when none does.
#pragma once

#include <string>
#include <vector>

namespace Quilo {

// What of the game data `folder` lacks, in words for a message; "" when it holds it all:
// the pictures and fonts (the archive "main.pak", or the folders "Data/Gfx" and
// "Data/fonts") and the sounds ("Data/Sfx", always loose).
std::string MissingGameData(const std::string& folder);

// True when MissingGameData finds nothing missing.
bool HoldsGameData(const std::string& folder);
// What FindDataFolder found: where the data is, and every place looked in.
struct DataFolderSearch {
    std::string found;                 // the first candidate holding the data, or empty
    std::vector<std::string> lookedIn; // every folder looked in, in order
};

// Looks in the working folder, then in each candidate in order (empty ones skipped).
DataFolderSearch FindDataFolder(const std::vector<std::string>& candidates);

// The sentence naming the places looked in, for the error shown when nothing was found.
std::string DescribeMissingData(const DataFolderSearch& search);

// Changes the working folder to the one FindDataFolder finds. Returns "" on success, else
// the error to show (nothing found, or the folder could not be entered).
std::string EnterDataFolder(const std::vector<std::string>& candidates);

} // namespace Quilo
