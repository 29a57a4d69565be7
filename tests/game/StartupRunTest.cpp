// The real game binary started the ways a player, a script or a hostile environment starts
// it, checking what it says and which folders it writes: help, a bad option or a refused
// start write nothing; the arguments arrive as given; too few open files are named; a
// second copy hands over and leaves its output files alone; and whatever the environment
// says, nothing is written into the folder the game's data is in.
#include "../support/GameProcess.h"
#include "../support/ScratchFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using Quilo::testing::kGameProgram;
using Quilo::testing::StartProgram;
using Quilo::testing::StopProgram;
using Quilo::testing::WaitForExit;


std::string Text(const fs::path& file) {
    std::stringstream text;
    text << std::ifstream(file).rdbuf();
    return text.str();
}

// Everything under `folder`, relative to it, sorted (links are not followed).
std::vector<std::string> Contents(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(folder, error);
         it != fs::recursive_directory_iterator(); it.increment(error)) {
        names.push_back(it->path().lexically_relative(folder).string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A scratch world: the game folder (links to the built data; the game runs there), a
// starting folder beside it, and the user's folders, all empty to begin with.
class StartupRun : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* name : {"game", "start", "home", "config", "data", "runtime", "empty"})
            fs::create_directory(root / name);
        const fs::path built(ZUBBOS_DATA_DIR);
        fs::create_directory_symlink(built, root / "game/Data");
        fs::create_symlink(built.parent_path() / "main.pak", root / "game/main.pak");
        fs::current_path(root / "game");
    }

    std::map<std::string, std::string> Environment() const {
        return {{"SDL_VIDEODRIVER", "dummy"},
                {"SDL_AUDIODRIVER", "dummy"},
                {"HOME", (root / "home").string()},
                {"XDG_CONFIG_HOME", (root / "config").string()},
                {"XDG_DATA_HOME", (root / "data").string()},
                {"XDG_RUNTIME_DIR", (root / "runtime").string()}};
    }

    // Runs the game (or a program starting it) to its end, at most a minute; its exit
    // code, -1 when it did not end by itself. Its output is in `output`.
    int Run(const std::vector<std::string>& arguments,
            const std::map<std::string, std::string>& environment) {
        const pid_t pid = StartProgram(arguments, environment, root / "start/output.txt");
        const auto status = WaitForExit(pid, std::chrono::seconds(60));
        StopProgram(pid);
        output = Text(root / "start/output.txt");
        fs::remove(root / "start/output.txt");
        return status && WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
    }

    Quilo::testing::ScratchFolder scratch;
    const fs::path root = scratch.Root();
    std::string output;
};

const std::vector<std::string> kOnlyTheData = {"Data", "main.pak"};

TEST_F(StartupRun, HelpBadUsageAndRefusedStartsWriteNothing) {
    const std::string log = (root / "start/state.log").string();
    const struct {
        std::vector<std::string> arguments;
        int exitCode;
        const char* says;
    } cases[] = {
        {{kGameProgram, "--help"}, 0, "usage: "},
        {{kGameProgram, "--version"}, 0, "v1.0"},
        {{kGameProgram, "--state-log=" + log, "-bogus"}, 2, "Invalid command line parameter: -bogus"},
        {{kGameProgram, "--state-log=" + log, "-play",
          "-demofile=" + (root / "no=such \"demo\".dmo").string()},
         1,
         "Demo file not found: .*no=such \"demo\"\\.dmo"},
        {{kGameProgram, "--state-log=" + log, "-changedir=" + (root / "empty").string()},
         1,
         "does not hold the game data: main\\.pak .* the folder Data/Sfx are missing"},
    };
    for (const auto& c : cases) {
        const std::string name = c.arguments.back();
        std::ofstream(log) << "keep";
        EXPECT_EQ(Run(c.arguments, Environment()), c.exitCode) << name << "\n" << output;
        EXPECT_THAT(output, testing::ContainsRegex(c.says)) << name;
        EXPECT_EQ(Text(log), "keep") << name;
        for (const char* folder : {"home", "config", "data", "empty"})
            EXPECT_EQ(Contents(root / folder), std::vector<std::string>{}) << name << " " << folder;
        EXPECT_EQ(Contents(root / "game"), kOnlyTheData) << name;
    }
}

// The program's notes on its run (the display's sizes, the loading time, the statistics at
// its end) are a developer's: a plain run prints none of them; asked for by the
// environment or by the option, it prints them, each line ending in a plain line feed.
TEST_F(StartupRun, DiagnosticsArePrintedOnlyWhenAsked) {
    const std::string play[] = {kGameProgram, "-play", "--fast-forward",
                                "-demofile=" ZUBBOS_SOURCE_DIR "/tests/game/demo/title.dmo"};
    const char* const kNotes[] = {"Hack aspect is", "Draw buffer is", "Resource Loading Time: ",
                                  "Seconds       = ", "Avg FPS       = "};
    const struct {
        const char* name;
        const char* variable;
        bool option;
        bool printed;
    } cases[] = {
        {"plain", "", false, false},
        {"variable", "1", false, true},
        {"variable 0", "0", false, false},
        {"option", "", true, true},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments(std::begin(play), std::end(play));
        if (c.option) arguments.push_back("--diagnostics");
        std::map<std::string, std::string> environment = Environment();
        environment["ZUBBOS_DIAGNOSTICS"] = c.variable;
        EXPECT_EQ(Run(arguments, environment), 0) << c.name << "\n" << output;
        for (const char* note : kNotes)
            EXPECT_EQ(output.find(note) != std::string::npos, c.printed) << c.name << ": " << note;
        EXPECT_EQ(output.find('\r'), std::string::npos) << c.name << "\n" << output;
    }
    EXPECT_EQ(Run({kGameProgram, "--help"}, Environment()), 0);
    EXPECT_THAT(output, testing::ContainsRegex("--diagnostics .*\n.*\n.*ZUBBOS_DIAGNOSTICS=1"));
    // The game installs the crash reporter, so it offers its option.
    EXPECT_THAT(output, testing::HasSubstr("\n  -crash  "));
}

// A recording that cannot be kept is refused before the settings are opened: the next
// start still finds the last shut-down orderly.
TEST_F(StartupRun, ARefusedRecordingLeavesTheSettingsAsTheyWere) {
    const fs::path settings = root / "config/Tolbrek.Zubbos3.ini";
    const std::string before = "InProgress=i:0\nMuted=i:1\n";
    std::ofstream(settings) << before;
    std::ofstream(root / "start/afile") << "a file, not a folder";
    const std::string demo = (root / "start/afile/new.dmo").string();
    EXPECT_EQ(Run({kGameProgram, "-record", "-demofile=" + demo}, Environment()), 1) << output;
    EXPECT_THAT(output, testing::HasSubstr("Cannot record the demo into " + demo));
    EXPECT_EQ(Text(settings), before);
}

// The game's own checks see the arguments exactly: a value with "=" and quotes in it, and
// with the file descriptors it needs refused (by the limit, or by files its starter left
// open), the options still apply and the missing resource is named instead of failing
// later in silence.
TEST_F(StartupRun, TooFewOpenFilesAreNamedAndTheOptionsStillApply) {
    // Eight, not fewer: the sanitizers' own runtime needs a few of them.
    EXPECT_EQ(Run({"prlimit", "--nofile=8", kGameProgram, "--version"}, Environment()), 0) << output;
    EXPECT_NE(output.find("v1.0"), std::string::npos) << output;
    EXPECT_EQ(Run({"prlimit", "--nofile=8", kGameProgram}, Environment()), 1) << output;
    EXPECT_NE(output.find("files may be open at once"), std::string::npos) << output;
    EXPECT_EQ(Contents(root / "config"), std::vector<std::string>{});

    // Files the starter leaves open count: 40 of them under a limit of 64 would leave the
    // songs and the settings without a descriptor, so the start is refused and says why.
    std::vector<int> leftOpen;
    for (int i = 0; i < 40; ++i)
        leftOpen.push_back(open("/dev/null", O_RDONLY));
    const int code = Run({"prlimit", "--nofile=64", kGameProgram}, Environment());
    for (const int fd : leftOpen)
        close(fd);
    EXPECT_EQ(code, 1) << output;
    EXPECT_THAT(output, testing::ContainsRegex("files may be open at once and [0-9]+ of them "
                                               "are already open"));
    EXPECT_EQ(Contents(root / "config"), std::vector<std::string>{});
}

// Started in a hostile environment the game keeps to its per-user folders, or writes
// nothing: never into the folder its data is in (which, installed, is not the player's).
TEST_F(StartupRun, HostileEnvironmentsNeverWriteIntoTheDataFolder) {
    std::ofstream(root / "start/afile") << "a file, not a folder";
    const std::string log = (root / "start/state.log").string();
    const struct {
        const char* name;
        std::map<std::string, std::string> changes;
        const char* settingsFile; // where the settings must end up, "" for nowhere
    } cases[] = {
        {"relative XDG folders",
         {{"XDG_CONFIG_HOME", "relconf"}, {"XDG_DATA_HOME", "reldata"}},
         "home/.config/Tolbrek.Zubbos3.ini"},
        // No per-user folder for the recording: the start is refused, with nothing written.
        {"XDG_DATA_HOME a file", {{"XDG_DATA_HOME", (root / "start/afile").string()}}, ""},
    };
    for (const auto& c : cases) {
        std::map<std::string, std::string> environment = Environment();
        for (const auto& [variable, value] : c.changes)
            environment[variable] = value;
        fs::remove(log);
        const pid_t pid = StartProgram({kGameProgram, "-record", "--state-log=" + log}, environment,
                                       root / "start/output.txt");
        // Running once it has logged a second of updates.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::count(std::istreambuf_iterator<char>(std::ifstream(log).rdbuf()), {}, '\n') <
                   100 &&
               std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        kill(pid, SIGTERM);
        const auto status = WaitForExit(pid, std::chrono::seconds(60));
        StopProgram(pid);
        const std::string said = Text(root / "start/output.txt");
        EXPECT_TRUE(status && WIFEXITED(*status))
            << c.name << " " << (status ? *status : -1) << "\n"
            << said;
        EXPECT_EQ(Contents(root / "game"), kOnlyTheData) << c.name << "\n" << said;
        if (*c.settingsFile) {
            EXPECT_TRUE(fs::is_regular_file(root / c.settingsFile)) << c.name << "\n" << said;
        } else {
            for (const char* folder : {"home", "config"})
                EXPECT_EQ(Contents(root / folder), std::vector<std::string>{}) << c.name << "\n" << said;
        }
        fs::remove_all(root / "home");
        fs::remove_all(root / "config");
        fs::create_directory(root / "home");
        fs::create_directory(root / "config");
    }
}

// A second copy brings the running one forward, says so in one line and ends; the state
// log it was given belongs to the running copy's start and is left alone.
TEST_F(StartupRun, ASecondCopyHandsOverAndLeavesItsOutputFilesAlone) {
    const fs::path firstLog = root / "start/first.log";
    const fs::path secondLog = root / "start/second.log";
    const pid_t first = StartProgram({kGameProgram, "--state-log=" + firstLog.string()}, Environment(),
                                     root / "start/first.txt");
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (Text(firstLog).empty() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_FALSE(Text(firstLog).empty()) << Text(root / "start/first.txt");
    std::ofstream(secondLog) << "keep";
    EXPECT_EQ(Run({kGameProgram, "--state-log=" + secondLog.string()}, Environment()), 0) << output;
    EXPECT_THAT(output, testing::MatchesRegex("[^\n]*is already running: its window "
                                              "was brought to the front\\.\n"));
    EXPECT_EQ(Text(secondLog), "keep");
    kill(first, SIGTERM);
    const auto status = WaitForExit(first, std::chrono::seconds(60));
    StopProgram(first);
    EXPECT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
}

} // namespace
