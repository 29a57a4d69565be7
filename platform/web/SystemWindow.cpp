// The page's window (platform/web/README.md): the canvas keeps the game's pixels while the
// page scales it, and the game's full-screen switch becomes the page's request to the
// browser.
#include "platform/SystemWindow_internal.h"

#include <emscripten.h>
#include <emscripten/threading.h>

namespace Quilo::detail {

bool WindowSizedBySystem() {
    return true;
}

std::optional<bool> SetSystemFullscreen(bool on) {
    // A page without the call (a page of one's own) has no full screen to offer: only
    // staying out of it succeeds there.
    return MAIN_THREAD_EM_ASM_INT(
               {
                   if (!Module.zubbosSetFullscreen) return $0 ? 0 : 1;
                   Module.zubbosSetFullscreen($0 != 0);
                   return 1;
               },
               on) != 0;
}

std::optional<bool> IsSystemFullscreen() {
    return MAIN_THREAD_EM_ASM_INT(
               { return Module.zubbosIsFullscreen && Module.zubbosIsFullscreen() ? 1 : 0; }) != 0;
}

bool HiddenMeansMinimized() {
    return true;
}

bool PresentsWithoutGpu() {
    return true;
}

} // namespace Quilo::detail
