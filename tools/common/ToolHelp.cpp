/*
 * Shared command-line handling. Help and version answers go to standard output with status 0, and
 * usage mistakes go to standard error with status 2; LooksLikeOption decides which arguments count
 * as options.
 */
#include "tools/common/ToolHelp.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace Quilo::Tools {

std::optional<int> AnswerHelpOrVersion(const ToolInfo& tool, int argc, char** argv) {
    // Arguments are scanned in order, so whichever of --help or --version comes first is answered,
    // wherever it stands.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::printf("%s\n%s", tool.usage, tool.about);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("%s %s\n", tool.name, ZUBBOS_VERSION);
            return 0;
        }
    }
    return std::nullopt;
}

int UsageError(const ToolInfo& tool, const std::string& problem) {
    if (!problem.empty()) std::fprintf(stderr, "%s: %s\n", tool.name, problem.c_str());
    std::fprintf(stderr, "%s\nTry '%s --help' for more.\n", tool.usage, tool.name);
    return 2;
}

std::optional<int> RefuseUnknownOptions(const ToolInfo& tool, int argc, char** argv,
                                        std::initializer_list<std::string_view> known) {
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // Any option-looking argument outside known is refused, including a value such as -3.
        if (LooksLikeOption(argument) &&
            std::find(known.begin(), known.end(), argument) == known.end())
            return UsageError(tool, "unknown option " + argument);
    }
    return std::nullopt;
}

bool LooksLikeOption(const std::string& argument) {
    return argument.size() > 1 && argument[0] == '-';
}

} // namespace Quilo::Tools
