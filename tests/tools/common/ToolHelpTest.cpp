// Every tool explains itself and refuses what it does not know: "--help" describes the
// tool on standard output and exits 0, "--version" exits 0, and an unknown option exits 2
// with the usage line on standard error, before any work (assetgen once took "--help"
// for its output folder and started writing into it).
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

const std::vector<std::string> kTools = {ZUBBOS_TOOL_PATHS};

struct Outcome {
    int status = -1;
    std::string out;
};

// Runs a tool with one argument from an empty folder (so no stray work can succeed),
// capturing standard output (standard error merged when asked).
Outcome RunTool(const std::string& tool, const std::string& argument, bool withErrors) {
    const std::string command = "cd \"" + std::filesystem::temp_directory_path().string() +
                                "\" && \"" + tool + "\" " + argument +
                                (withErrors ? " 2>&1" : " 2>/dev/null");
    Outcome outcome;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return outcome;
    std::array<char, 4096> buffer{};
    for (size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
        outcome.out.append(buffer.data(), n);
    const int status = pclose(pipe);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

std::string Name(const std::string& tool) {
    return std::filesystem::path(tool).filename().string();
}

TEST(ToolHelpTest, HelpDescribesTheToolWithUsageAndExample) {
    for (const std::string& tool : kTools) {
        const Outcome help = RunTool(tool, "--help", false);
        EXPECT_EQ(help.status, 0) << Name(tool);
        EXPECT_NE(help.out.find("usage: " + Name(tool)), std::string::npos) << help.out;
        EXPECT_NE(help.out.find("Example"), std::string::npos) << help.out;
        EXPECT_GT(help.out.size(), 200u) << Name(tool) << " says too little:\n" << help.out;
    }
}

TEST(ToolHelpTest, VersionNamesTheToolAndItsVersion) {
    for (const std::string& tool : kTools) {
        const Outcome version = RunTool(tool, "--version", false);
        EXPECT_EQ(version.status, 0) << Name(tool);
        EXPECT_EQ(version.out, Name(tool) + " v1.0\n");
    }
}

TEST(ToolHelpTest, AnUnknownOptionIsBadUsage) {
    for (const std::string& tool : kTools) {
        const Outcome refused = RunTool(tool, "--frobnicate", true);
        EXPECT_EQ(refused.status, 2) << Name(tool) << ":\n" << refused.out;
        EXPECT_NE(refused.out.find("usage: " + Name(tool)), std::string::npos) << refused.out;
        EXPECT_FALSE(
            std::filesystem::exists(std::filesystem::temp_directory_path() / "--frobnicate"))
            << Name(tool) << " took the option for a file";
    }
}

} // namespace
