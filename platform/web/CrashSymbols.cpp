// A WebAssembly program cannot read its own code: the functions of a crash's stack are
// named by the browser, in the stack the page adds to the report.
#include "platform/CrashSymbols.h"

namespace Quilo {

struct CrashSymbols::Session {};

CrashSymbols::CrashSymbols() = default;

CrashSymbols::~CrashSymbols() = default;

CrashSymbols::Place CrashSymbols::Describe(uintptr_t, bool) const {
    return {};
}

} // namespace Quilo
