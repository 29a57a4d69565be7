#include "platform/WorkingFolder.h"

#include "platform/win/WideText_internal.h"
#include "platform/win/WinFiles_internal.h"

#include <cerrno>
#include <windows.h>

namespace Quilo {

std::string WorkingFolder() {
    // The first call tells the length the name needs, its terminating zero included.
    const DWORD needed = GetCurrentDirectoryW(0, nullptr);
    if (needed == 0) return "";
    std::wstring name(needed, L'\0');
    const DWORD length = GetCurrentDirectoryW(needed, name.data());
    if (length == 0 || length >= needed) return "";
    name.resize(length);
    return detail::Narrow(name);
}

bool ChangeWorkingFolder(const std::string& folder) {
    if (SetCurrentDirectoryW(detail::WidePath(folder).c_str())) return true;
    errno = detail::ErrnoFor(GetLastError());
    return false;
}

} // namespace Quilo
