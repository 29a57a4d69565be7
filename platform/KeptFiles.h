// KeptFiles: a file the program has just saved (settings, a recording, a screenshot, a crash
// report) is made to outlast the program. On the desktop the disk keeps it once it is
// written and flushed, and this does nothing; in a browser the files live in memory until
// they are copied into the browser's storage, which this starts (it returns at once, the
// copy finishing a moment later). Any thread may call it, a crash handler included.
#pragma once

namespace Quilo {

void KeepSavedFiles();

} // namespace Quilo
