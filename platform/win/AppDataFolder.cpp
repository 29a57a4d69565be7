#include "platform/AppDataFolder.h"

#include "platform/PrivateFolders.h"
#include "platform/win/WideText_internal.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <shlobj.h>
#include <windows.h>

namespace Quilo {

// %APPDATA%\<company>\<product>\ (the roaming per-user folder), private to the user.
std::string AppDataFolder(const std::string& company, const std::string& product) {
    wchar_t* roaming = nullptr;
    if (SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_CREATE, nullptr, &roaming) != S_OK) {
        CoTaskMemFree(roaming);
        std::fprintf(stderr,
                     "No folder for per-user files: the system names no application-data folder\n");
        return "";
    }
    std::string folder = detail::Narrow(roaming);
    CoTaskMemFree(roaming);
    if (!company.empty()) folder += "\\" + company;
    folder += "\\" + product;
    if (MakePrivateFolders(folder)) return folder + "\\";
    std::fprintf(stderr, "Cannot make the folder for per-user files %s: %s\n", folder.c_str(),
                 std::strerror(errno));
    return "";
}

} // namespace Quilo
