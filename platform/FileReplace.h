// FileReplace: the system calls under files/AtomicFile.h. A file is written under a unique
// temporary name beside its target, flushed to the disk and renamed over the target in one
// step, so that readers see the old file or the new one, never a part.
//
// The temporary names carry a mark of ours ("<target>.saving-XXXXXX"), so that what a
// killed writer left can be told from the user's own files beside the target.
//
// Failure: CreateTemporaryBeside returns null (nothing made); CommitTemporary returns false
// when the write, the flush, the close or the rename failed, leaving the target as it was
// and the temporary file for the caller to remove with RemoveTemporary.
#pragma once

#include <chrono>
#include <cstdio>
#include <string>

namespace Quilo {

// A new file "<target>.saving-XXXXXX" (readable by its owner only until committed), open for
// binary writing; its name goes to `temporaryPath`. Never follows a link at that name.
std::FILE* CreateTemporaryBeside(const std::string& target, std::string& temporaryPath);

// Flushes and closes `stream` (in every case), gives the file the usual permissions and
// renames it over `target`.
bool CommitTemporary(std::FILE* stream, const std::string& temporaryPath,
                     const std::string& target);

void RemoveTemporary(const std::string& temporaryPath);

// Removes what killed writers left beside `target`: regular files under a temporary name
// CreateTemporaryBeside gives, with no other name (hard link) and last written at least
// `staleAfter` ago. A younger one may be another process's write in progress and stays.
void RemoveStaleTemporaries(const std::string& target, std::chrono::seconds staleAfter);

} // namespace Quilo
