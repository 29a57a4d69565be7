#include "platform/ProgramFolder.h"

#include "platform/win/WideText_internal.h"

#include <windows.h>

namespace Quilo {

// The system always knows the module's file, so how the program was started is not needed.
std::string ProgramFolder(const char* /*startedAs*/) {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (length == 0) return "";
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? "" : detail::Narrow(path.substr(0, slash));
}

} // namespace Quilo
