// A browser's files are kept by the page's flush (KeepSavedFiles after each save). fsync
// would not wait for that flush alone: built with ASYNCIFY, Emscripten answers it with a
// copy of the whole mount into IndexedDB and suspends the program until it ends, which
// holds the game's loop, and from inside a call the page makes (the save as the page
// closes, a crash report) returns to the page half way and leaves the program broken.
#include "platform/FileSync.h"

namespace Quilo {

bool SyncToDisk(int) {
    return true;
}

} // namespace Quilo
