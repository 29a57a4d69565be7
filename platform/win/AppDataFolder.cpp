/*
 * Builds the roaming per-user folder's path for a product and makes it. AppDataFolderPath only
 * composes the path; AppDataFolder also creates the folders through MakePrivateFolders and prints
 * to stderr why either step failed. Both answer an empty string on failure, and otherwise a path
 * ending in a backslash.
 */
#include "platform/AppDataFolder.h"

#include "platform/PrivateFolders.h"
#include "platform/win/KnownFolder_internal.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <windows.h>

namespace Quilo {

// %APPDATA%\<company>\<product>\ (the roaming per-user folder); "" when the system names
// no application-data folder.
std::string AppDataFolderPath(const std::string& company, const std::string& product) {
    std::string folder = detail::KnownFolder(FOLDERID_RoamingAppData);
    if (folder.empty()) return "";
    if (!company.empty()) folder += "\\" + company;
    return folder + "\\" + product + "\\";
}

std::string AppDataFolder(const std::string& company, const std::string& product) {
    const std::string folder = AppDataFolderPath(company, product);
    if (folder.empty()) {
        std::fprintf(stderr,
                     "No folder for per-user files: the system names no application-data folder\n");
        return "";
    }
    // The trailing backslash is dropped for making the folders; the path returned keeps it.
    if (MakePrivateFolders(folder.substr(0, folder.size() - 1))) return folder;
    std::fprintf(stderr, "Cannot make the folder for per-user files %s: %s\n", folder.c_str(),
                 std::strerror(errno));
    return "";
}

} // namespace Quilo
