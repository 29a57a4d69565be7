/*
 * Gives the running program's file name without its folder or a trailing .exe in any case, e.g.
 * C:\apps\Tool.EXE gives Tool; "program" when the path cannot be read in full.
 */
#include "platform/ProgramName.h"

#include "platform/win/WideText_internal.h"

#include <windows.h>

namespace Quilo {

std::string ProgramName() {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (length == 0 || length == MAX_PATH) return "program";
    std::wstring name(path, length);
    name = name.substr(name.find_last_of(L"\\/") + 1);
    if (name.size() > 4 && _wcsicmp(name.c_str() + name.size() - 4, L".exe") == 0)
        name.resize(name.size() - 4);
    return detail::Narrow(name);
}

} // namespace Quilo
