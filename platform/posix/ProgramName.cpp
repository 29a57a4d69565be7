/*
 * Returns the glibc short invocation name, without its folders.
 */
#include "platform/ProgramName.h"

#include <cerrno>

namespace Quilo {

std::string ProgramName() {
    return program_invocation_short_name;
}

} // namespace Quilo
