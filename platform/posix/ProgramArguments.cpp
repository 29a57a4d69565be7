/*
 * Copies the arguments after the program name into strings, or returns none.
 */
#include "platform/ProgramArguments.h"

namespace Quilo {

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    if (argc <= 1 || !argv) return {};
    return {argv + 1, argv + argc};
}

} // namespace Quilo
