#include "tools/common/ToolHelp.h"

#include <cstdio>
#include <cstring>

namespace Quilo::Tools {

std::optional<int> AnswerHelpOrVersion(const ToolInfo& tool, int argc, char** argv) {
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

bool LooksLikeOption(const std::string& argument) {
    return argument.size() > 1 && argument[0] == '-';
}

} // namespace Quilo::Tools
