#include "framework/app/DataFolder.h"

#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace Quilo {

namespace fs = std::filesystem;

std::string MissingGameData(const std::string& folder) {
    std::error_code error;
    const fs::path base = folder.empty() ? fs::path(".") : fs::path(folder);
    const bool pictures = fs::is_regular_file(base / "main.pak", error) ||
                          (fs::is_directory(base / "Data/Gfx", error) &&
                           fs::is_directory(base / "Data/fonts", error));
    const bool sounds = fs::is_directory(base / "Data/Sfx", error);
    if (pictures && sounds) return "";
    std::string missing;
    if (!pictures) missing = "main.pak (or the folders Data/Gfx and Data/fonts)";
    if (!sounds) missing += std::string(missing.empty() ? "" : " and ") + "the folder Data/Sfx";
    return missing + (pictures || sounds ? " is missing" : " are missing");
}

bool HoldsGameData(const std::string& folder) {
    return MissingGameData(folder).empty();
}

DataFolderSearch FindDataFolder(const std::vector<std::string>& candidates) {
    DataFolderSearch search;
    std::error_code error;
    const fs::path working = fs::current_path(error);
    search.lookedIn.push_back(error ? std::string(".") : working.string());
    if (HoldsGameData(".")) {
        search.found = search.lookedIn.back();
        return search;
    }
    for (const std::string& candidate : candidates) {
        if (candidate.empty()) continue;
        std::string folder = fs::path(candidate).lexically_normal().string();
        if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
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
    if (chdir(search.found.c_str()) != 0) return "Cannot change to the folder " + search.found;
    return {};
}

} // namespace Quilo
