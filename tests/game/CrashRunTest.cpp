// The game crashing for real, as a player meets it: a crash while recording leaves
// "crash.txt" and a demo that replays update for update up to the crash; "-crash" shows
// the "Fatal Error!" window, with the report on the clipboard, until "Close Now" is
// clicked (real X input from xdotool); and where nobody could see a window the crashed
// game ends at once with its report on standard error.
#include "../support/PrivateDisplay.h"
#include "../support/ScratchFolder.h"
#include "framework/DemoFile.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using std::chrono::steady_clock;

const std::string kGame = ZUBBOS_BINARY_DIR "/game/zubbos3";

// A scratch folder the game takes as its data folder (links to the built data), so that
// what it writes there ("crash.txt") stays in the test's own folder; settings and demos
// go there too.
class GameFolder {
  public:
    GameFolder() {
        const fs::path data(ZUBBOS_DATA_DIR);
        fs::create_directory_symlink(data, folder.Root() / "Data");
        fs::create_symlink(data.parent_path() / "main.pak", folder.Root() / "main.pak");
    }
    fs::path operator/(const std::string& name) const { return folder.Root() / name; }
    std::string Text(const std::string& name) const {
        std::stringstream text;
        text << std::ifstream(folder.Root() / name).rdbuf();
        return text.str();
    }

    Quilo::testing::ScratchFolder folder;
};

// The environment with `changes` applied; an empty value removes the variable.
std::vector<std::string> Environment(const std::map<std::string, std::string>& changes) {
    std::vector<std::string> result;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        if (!changes.contains(text.substr(0, text.find('=')))) result.push_back(text);
    }
    for (const auto& [name, value] : changes) {
        if (!value.empty()) result.push_back(name + "=" + value);
    }
    return result;
}

// Starts a program; its standard output and error go to `output` when given.
pid_t Start(const std::vector<std::string>& arguments,
            const std::map<std::string, std::string>& changes, const fs::path& output = {}) {
    std::vector<std::string> variables = Environment(changes);
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!output.empty()) {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    }
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// The wait status once the program has ended, or nothing when it still runs after `limit`.
std::optional<int> WaitFor(pid_t pid, std::chrono::seconds limit) {
    const auto end = steady_clock::now() + limit;
    do {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (steady_clock::now() < end);
    return std::nullopt;
}

// Ends a program that is still running (so that a failed test leaves nothing behind).
void Stop(pid_t pid) {
    if (pid <= 0 || WaitFor(pid, std::chrono::seconds(0))) return;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

std::vector<std::string> Lines(const fs::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Waits until `file` has at least `count` lines; false when it has not after `limit`.
bool WaitForLines(const fs::path& file, size_t count, std::chrono::seconds limit) {
    const auto end = steady_clock::now() + limit;
    while (Lines(file).size() < count) {
        if (steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

// What a program wrote on its standard output.
std::string Output(const std::vector<std::string>& arguments, const fs::path& scratch) {
    const pid_t pid = Start(arguments, {}, scratch);
    if (pid <= 0) return {};
    waitpid(pid, nullptr, 0);
    std::stringstream text;
    text << std::ifstream(scratch).rdbuf();
    return text.str();
}

std::map<std::string, std::string> Headless(const GameFolder& folder) {
    const std::string root = folder.folder.Root().string();
    return {{"SDL_VIDEODRIVER", "dummy"},
            {"SDL_AUDIODRIVER", "dummy"},
            {"XDG_DATA_HOME", root},
            {"XDG_CONFIG_HOME", root},
            {"XDG_RUNTIME_DIR", root}};
}

TEST(CrashRunTest, ACrashWhileRecordingLeavesADemoThatReplaysUpToTheCrash) {
    GameFolder folder;
    const std::string demo = (folder / "crashed.dmo").string();
    const pid_t recording = Start({kGame, "-record", "-demofile=" + demo,
                                   "--state-log=" + (folder / "recorded.log").string()},
                                  Headless(folder));
    ASSERT_GT(recording, 0);
    const bool ran = WaitForLines(folder / "recorded.log", 300, std::chrono::seconds(120));
    // The fault is delivered to the main thread, where the game's own faults happen.
    if (ran) syscall(SYS_tgkill, recording, recording, SIGSEGV);
    const std::optional<int> crashed = WaitFor(recording, std::chrono::seconds(120));
    Stop(recording);
    ASSERT_TRUE(ran) << "the recording did not get going";
    ASSERT_TRUE(crashed);
    EXPECT_TRUE(WIFSIGNALED(*crashed) && WTERMSIG(*crashed) == SIGSEGV);
    EXPECT_EQ(folder.Text("crash.txt").rfind("Exception: Access Violation (code 0xC0000005)", 0),
              0u);

    // The demo is whole: it loads, and runs as far as the log the crashed run wrote.
    Quilo::DemoFile file;
    ASSERT_EQ(Quilo::LoadDemoFile(demo, "v1.0", file), "");
    const std::vector<std::string> recorded = Lines(folder / "recorded.log");
    ASSERT_GE(recorded.size(), 300u);
    EXPECT_GE(size_t(file.demoLength), recorded.size());

    // Played back, it repeats every update the crashed run logged, then goes on live.
    const fs::path playedLog = folder / "played.log";
    const pid_t playback =
        Start({kGame, "-play", "-demofile=" + demo, "--state-log=" + playedLog.string()},
              Headless(folder));
    ASSERT_GT(playback, 0);
    const bool played = WaitForLines(playedLog, recorded.size() + 20, std::chrono::seconds(180));
    kill(playback, SIGTERM);
    const std::optional<int> ended = WaitFor(playback, std::chrono::seconds(60));
    Stop(playback);
    ASSERT_TRUE(played);
    ASSERT_TRUE(ended);
    EXPECT_TRUE(WIFEXITED(*ended) && WEXITSTATUS(*ended) == 0);
    std::vector<std::string> replayed = Lines(playedLog);
    replayed.resize(recorded.size());
    for (size_t i = 0; i < recorded.size(); ++i)
        ASSERT_EQ(replayed[i], recorded[i]) << "update " << i + 1;
}

TEST(CrashRunTest, NoWindowWhereNobodyCouldSeeIt) {
    struct Case {
        const char* what;
        const char* videoDriver;
        const char* display;
    };
    const Case cases[] = {
        {"the dummy video driver", "dummy", ":0"},
        {"the offscreen video driver", "offscreen", ":0"},
        {"no display at all", "", ""},
    };
    for (const Case& c : cases) {
        GameFolder folder;
        auto environment = Headless(folder);
        environment["SDL_VIDEODRIVER"] = c.videoDriver;
        environment["DISPLAY"] = c.display;
        environment["WAYLAND_DISPLAY"] = "";
        const pid_t game = Start({kGame, "-crash"}, environment, folder / "output.txt");
        ASSERT_GT(game, 0);
        const std::optional<int> ended = WaitFor(game, std::chrono::seconds(60));
        Stop(game);
        ASSERT_TRUE(ended) << c.what << ": still waiting";
        EXPECT_TRUE(WIFSIGNALED(*ended) && WTERMSIG(*ended) == SIGTRAP) << c.what;
        EXPECT_NE(folder.Text("output.txt").find("Exception: Breakpoint"), std::string::npos)
            << c.what;
    }
}

TEST(CrashRunTest, TheFatalErrorWindowShowsTheReportUntilCloseNow) {
    // A display of its own: on the shared one another test's window could cover
    // "Close Now" and take the click.
    Quilo::testing::PrivateDisplay display;
    if (!display.Ready()) GTEST_SKIP() << "needs Xvfb";
    GameFolder folder;
    auto environment = Headless(folder);
    environment["SDL_VIDEODRIVER"] = "x11";
    const pid_t game = Start({kGame, "-crash"}, environment);
    ASSERT_GT(game, 0);

    // The window appears and the crashed game waits for it.
    std::string window;
    for (const auto end = steady_clock::now() + std::chrono::seconds(120);
         window.empty() && steady_clock::now() < end;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        window = Output({"xdotool", "search", "--name", "^Fatal Error!$"}, folder / "found.txt");
        window = window.substr(0, window.find('\n'));
    }
    if (window.empty()) Stop(game);
    ASSERT_FALSE(window.empty()) << "no Fatal Error! window";
    EXPECT_FALSE(WaitFor(game, std::chrono::seconds(1)));

    // The report is on the clipboard, served by the window.
    setenv("SDL_VIDEODRIVER", "x11", 1);
    std::string clipboard;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        for (int tries = 0; tries < 50 && clipboard.find("Exception:") == std::string::npos;
             ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (char* text = SDL_GetClipboardText()) {
                clipboard = text;
                SDL_free(text);
            }
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    EXPECT_EQ(clipboard.rfind("Exception: Breakpoint (code 0x80000003)", 0), 0u) << clipboard;

    // "Close Now" sits centred at the bottom: 100 x 24 at (150, 268).
    Output({"xdotool", "mousemove", "--window", window, "200", "280", "click", "1"},
           folder / "clicked.txt");
    const std::optional<int> ended = WaitFor(game, std::chrono::seconds(60));
    Stop(game);
    ASSERT_TRUE(ended) << "Close Now did not close the window";
    EXPECT_TRUE(WIFSIGNALED(*ended) && WTERMSIG(*ended) == SIGTRAP);
    EXPECT_EQ(folder.Text("crash.txt").rfind("Exception: Breakpoint", 0), 0u);
}

} // namespace
