/*
 * Finds the per-user data folder: an absolute $XDG_DATA_HOME gets company and product appended and
 * is made with MakePrivateFolders, otherwise SDL_GetPrefPath picks and makes it. Returns the path
 * ending in a slash, or "" after logging why.
 */
#include "platform/AppDataFolder.h"

#include "platform/PrivateFolders.h"

#include <SDL.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace Quilo {

std::string AppDataFolder(const std::string& company, const std::string& product) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative or empty value is ignored and SDL chooses instead.
    if (xdg != nullptr && xdg[0] == '/') {
        std::filesystem::path folder(xdg);
        if (!company.empty()) folder /= company;
        folder /= product;
        if (MakePrivateFolders(folder.string())) return folder.string() + "/";
        SDL_Log("Cannot create %s: %s", folder.c_str(), std::strerror(errno));
        return "";
    }
    char* pref = SDL_GetPrefPath(company.empty() ? nullptr : company.c_str(), product.c_str());
    if (pref == nullptr) {
        SDL_Log("No application-data folder: %s", SDL_GetError());
        return "";
    }
    std::string folder(pref);
    // The path is copied before SDL_free so the returned string stays valid.
    SDL_free(pref);
    return folder;
}

} // namespace Quilo
