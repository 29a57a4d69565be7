// What both systems' crash handlers share.
#include "platform/CrashSignals.h"
#include "platform/CrashSignals_internal.h"

#include <SDL.h>

#include <cxxabi.h>
#include <exception>
#include <new>
#include <typeinfo>

namespace Quilo {

// __cxa_current_exception_type is null when no exception is in flight; then only terminate is
// marked.
void DescribeEscapedException(CrashContext& crash) {
    crash.terminate = true;
    const std::type_info* type = abi::__cxa_current_exception_type();
    if (!type) return;
    crash.exceptionType = type->name();
    try {
        // Rethrowing the current exception lets the catch clauses classify it; bad_alloc is tried
        // before std::exception because it derives from it, and other types leave exceptionWhat
        // null.
        throw;
    } catch (const std::bad_alloc& error) {
        crash.outOfMemory = true;
        crash.exceptionWhat = error.what();
    } catch (const std::exception& error) {
        crash.exceptionWhat = error.what();
    } catch (...) {
    }
}

void ReadMediaFacts(MediaFacts& facts) {
    SDL_version version;
    SDL_GetVersion(&version);
    // SDL_snprintf cuts the text to the 32-byte buffer.
    SDL_snprintf(facts.sdlVersion, sizeof facts.sdlVersion, "%d.%d.%d", version.major,
                 version.minor, version.patch);
    facts.videoDriver = SDL_GetCurrentVideoDriver();
    facts.audioDriver = SDL_GetCurrentAudioDriver();
}

} // namespace Quilo
