// ToolHelp: the command-line manners every data tool shares. "--help" prints what the
// tool is for, its arguments and an example on standard output and exits 0; "--version"
// prints the version; a mistake prints the problem and the usage line on standard error
// and exits 2, so scripts can tell bad usage (2) from a failed job (1).
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace Quilo::Tools {

struct ToolInfo {
    const char* name;  // the program's name, e.g. "zubbos-pak"
    const char* usage; // the usage lines, each starting with the program's name
    const char* about; // what it is for, its arguments in detail and an example
};

// When any argument is "--help" or "--version", answers it and returns the exit status;
// otherwise returns nothing and the tool goes on with its own parsing.
std::optional<int> AnswerHelpOrVersion(const ToolInfo& tool, int argc, char** argv);

// Reports a usage mistake (problem may be empty) and returns 2.
int UsageError(const ToolInfo& tool, const std::string& problem);

// For tools whose only options are `known`: an argument that looks like any other option
// is reported as bad usage and its exit status returned; otherwise nothing.
std::optional<int> RefuseUnknownOptions(const ToolInfo& tool, int argc, char** argv,
                                        std::initializer_list<std::string_view> known = {});

// True for an argument that looks like an option: "-x" or "--xyz" (but not "-" alone).
bool LooksLikeOption(const std::string& argument);

} // namespace Quilo::Tools
