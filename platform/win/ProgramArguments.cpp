#include "platform/ProgramArguments.h"

#include "platform/win/WideText_internal.h"

#include <windows.h>

#include <shellapi.h>

namespace Quilo {

std::vector<std::string> ProgramArguments(int /*argc*/, char** /*argv*/) {
    // Split by the system's own rules, from the wide command line so that no argument
    // goes through the ANSI code page.
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    if (!wide) return arguments;
    for (int i = 1; i < count; ++i)
        arguments.push_back(detail::Narrow(wide[i]));
    LocalFree(wide);
    return arguments;
}

} // namespace Quilo
