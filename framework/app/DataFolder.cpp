/*
 * Checks whether a folder holds the game's pictures, fonts and sounds, and finds and enters the
 * first folder that does. FindDataFolder tries the working folder, then each candidate in order,
 * and records every place it tried. EnterDataFolder changes to the folder found, or returns a
 * message listing those places. Names go through UTF-8 on the way into and out of std::filesystem.
 */
#include "framework/app/DataFolder.h"

#include "platform/WorkingFolder.h"

#include <filesystem>
#include <system_error>

namespace Quilo {

namespace fs = std::filesystem;

namespace {

// Our folder names are UTF-8; std::string alone would be read in the ANSI code page on
// Windows, where a folder named outside it would then not be found.
fs::path PathOf(const std::string& utf8) {
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

// The reverse of PathOf, so the names in found and lookedIn come back as UTF-8.
std::string NameOf(const fs::path& path) {
    const std::u8string utf8 = path.u8string();
    return std::string(utf8.begin(), utf8.end());
}

} // namespace

std::string MissingGameData(const std::string& folder) {
    // One error code serves every check and is never read: a check that cannot look counts as
    // absent.
    std::error_code error;
    const fs::path base = PathOf(folder.empty() ? "." : folder);
    const bool pictures = fs::is_regular_file(base / "main.pak", error) ||
                          (fs::is_directory(base / "Data/Gfx", error) &&
                           fs::is_directory(base / "Data/fonts", error));
    const bool sounds = fs::is_directory(base / "Data/Sfx", error);
    if (pictures && sounds) return "";
    std::string missing;
    if (!pictures) missing = "main.pak (or the folders Data/Gfx and Data/fonts)";
    // With both parts absent the text reads "main.pak (or the folders Data/Gfx and Data/fonts) and
    // the folder Data/Sfx are missing". With only the sounds absent it reads "the folder Data/Sfx
    // is missing".
    if (!sounds) missing += std::string(missing.empty() ? "" : " and ") + "the folder Data/Sfx";
    return missing + (pictures || sounds ? " is missing" : " are missing");
}

bool HoldsGameData(const std::string& folder) {
    return MissingGameData(folder).empty();
}

DataFolderSearch FindDataFolder(const std::vector<std::string>& candidates) {
    DataFolderSearch search;
    const std::string working = WorkingFolder();
    // An empty working-folder name is listed as ".". The check itself always uses ".".
    search.lookedIn.push_back(working.empty() ? std::string(".") : working);
    if (HoldsGameData(".")) {
        search.found = search.lookedIn.back();
        return search;
    }
    for (const std::string& candidate : candidates) {
        if (candidate.empty()) continue;
        // "a/b/" and "a/b/c/.." both name "a/b", with either separator on Windows; a root
        // stays a root.
        fs::path path = PathOf(candidate).lexically_normal();
        // "a/b/" normalises to a path with an empty filename, so its parent "a/b" is taken. "/"
        // has no relative path and stays a root.
        if (!path.has_filename() && path.has_relative_path()) path = path.parent_path();
        const std::string folder = NameOf(path);
        search.lookedIn.push_back(folder);
        if (HoldsGameData(folder)) {
            search.found = folder;
            return search;
        }
    }
    return search;
}

std::string DescribeMissingData(const DataFolderSearch& search) {
    std::string text = "Cannot find the game data (main.pak and the folder Data/Sfx). Looked in:";
    for (const std::string& folder : search.lookedIn)
        text += "\n  " + folder;
    return text;
}

std::string EnterDataFolder(const std::vector<std::string>& candidates) {
    const DataFolderSearch search = FindDataFolder(candidates);
    if (search.found.empty()) return DescribeMissingData(search);
    if (!ChangeWorkingFolder(search.found)) return "Cannot change to the folder " + search.found;
    return {};
}

} // namespace Quilo
