#include "platform/Diagnostics.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Quilo {
namespace {

// -1 while the environment has not been read.
std::atomic<int> gWanted{-1};

bool WantedByEnvironment() {
    const char* value = std::getenv("ZUBBOS_DIAGNOSTICS");
    return value && *value && std::strcmp(value, "0") != 0;
}

} // namespace

bool DiagnosticsWanted() {
    int wanted = gWanted.load();
    if (wanted < 0) {
        wanted = WantedByEnvironment() ? 1 : 0;
        int unread = -1;
        // An explicit choice made meanwhile wins over the environment.
        if (!gWanted.compare_exchange_strong(unread, wanted)) wanted = unread;
    }
    return wanted == 1;
}

void SetDiagnosticsWanted(bool wanted) {
    gWanted.store(wanted ? 1 : 0);
}

void Diagnostic(const char* format, ...) {
    if (!DiagnosticsWanted()) return;
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(stderr, format, arguments);
    va_end(arguments);
}

} // namespace Quilo
