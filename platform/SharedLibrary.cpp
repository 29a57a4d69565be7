/*
 * Wraps SDL's object loader: Open gives an owning object only for a loaded handle, the destructor
 * unloads it, and file names follow each platform's convention.
 */
#include "platform/SharedLibrary.h"

#include <SDL.h>

namespace Quilo {

std::unique_ptr<SharedLibrary> SharedLibrary::Open(const std::string& fileName) {
    void* handle = SDL_LoadObject(fileName.c_str());
    if (!handle) return nullptr;
    // The constructor is private, so make_unique cannot reach it.
    return std::unique_ptr<SharedLibrary>(new SharedLibrary(handle));
}

SharedLibrary::~SharedLibrary() {
    SDL_UnloadObject(handle_);
}

void* SharedLibrary::Symbol(const char* name) const {
    return SDL_LoadFunction(handle_, name);
}

std::string SharedLibraryFileName(const std::string& base, int abiVersion) {
#if defined(_WIN32)
    (void)abiVersion;
    return "lib" + base + ".dll";
#else
    return "lib" + base + ".so." + std::to_string(abiVersion);
#endif
}

} // namespace Quilo
