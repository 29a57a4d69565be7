/*
 * Asks the shell for a known folder's path and returns it as UTF-8; the shell's buffer is freed
 * even on failure.
 */
#include "platform/win/KnownFolder_internal.h"

#include "platform/win/WideText_internal.h"

namespace Quilo::detail {

std::string KnownFolder(const KNOWNFOLDERID& id) {
    wchar_t* path = nullptr;
    const bool known = SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path) == S_OK;
    std::string folder = known ? Narrow(path) : "";
    CoTaskMemFree(path);
    return folder;
}

} // namespace Quilo::detail
