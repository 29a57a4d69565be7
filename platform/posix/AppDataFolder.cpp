/*
 * Builds and creates the per-user data folder under the XDG data home. AppDataFolderPath only
 * composes the name, which ends in a slash. AppDataFolder also makes the folder privately, reports
 * any failure on stderr and then returns an empty string.
 */
#include "platform/AppDataFolder.h"

#include "platform/PrivateFolders.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace Quilo {

std::string AppDataFolderPath(const std::string& company, const std::string& product) {
    const std::string dataHome = XdgBaseFolder("XDG_DATA_HOME", "/.local/share");
    if (dataHome.empty()) return "";
    std::string folder = dataHome;
    if (!company.empty()) folder += "/" + company;
    return folder + "/" + product + "/";
}

std::string AppDataFolder(const std::string& company, const std::string& product) {
    const std::string folder = AppDataFolderPath(company, product);
    if (folder.empty()) {
        std::fprintf(stderr, "No folder for per-user files: neither XDG_DATA_HOME nor a home "
                             "folder is known\n");
        return "";
    }
    // The trailing slash is cut off before the folder is made, while the returned name keeps it.
    if (MakePrivateFolders(folder.substr(0, folder.size() - 1))) return folder;
    std::fprintf(stderr, "Cannot make the folder for per-user files %s: %s\n", folder.c_str(),
                 std::strerror(errno));
    return "";
}

} // namespace Quilo
