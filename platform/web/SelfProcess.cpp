// A page runs one program and starts no other process: a crash's report is shown by the
// page itself (platform/web/README.md), not by the program started again.
#include "platform/SelfProcess.h"

namespace Quilo {

bool RunSelfWithInput(const char* const*, int, const char*, size_t, bool (*)(), int) {
    return false;
}

std::string ReadStandardInput(size_t) {
    return {};
}

bool StarterStillRuns() {
    return true;
}

} // namespace Quilo
