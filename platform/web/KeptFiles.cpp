#include "platform/KeptFiles.h"

#include <emscripten.h>
#include <emscripten/threading.h>

namespace Quilo {

void KeepSavedFiles() {
    // The page owns the storage's mounts and folds calls that come during a copy into one
    // more (platform/web/README.md); a page without storage has no such function.
    MAIN_THREAD_ASYNC_EM_ASM({
        if (Module.zubbosFlushStorage) Module.zubbosFlushStorage();
    });
}

} // namespace Quilo
