// The game crashing for real, as a player meets it: a crash while recording leaves
// "crash.txt" (in the per-user data folder) and a demo that holds the keys typed before and
// replays update for update up to the crash, also when a second fault follows at once or
// the fault is a jump to where there is no code; a crash on a stack run out always leaves
// its whole report and ends; a report that cannot be saved says so and leaves no older one
// standing in for it, and without a per-user folder it is not saved anywhere else; "-crash"
// shows the "Fatal Error!" window, with the report on the clipboard, until "Close Now" is
// clicked (real X input from xdotool) or a quit signal comes; a fault on another thread
// stops the game behind the window; and where nobody could see a window the crashed game
// ends at once with its report on standard error.
#include "../support/DemoKeys.h"
#include "../support/GameProcess.h"
#include "../support/PrivateDisplay.h"
#include "../support/ScratchFolder.h"
#include "framework/demo/DemoFile.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using std::chrono::steady_clock;

const std::string kGame = ZUBBOS_BINARY_DIR "/game/zubbos3";
// Where the game keeps crash.txt: its per-user data folder under XDG_DATA_HOME.
const std::string kUserFolder = "Zubbos 3 - Quorvian Planets (DEMO)";
const std::string kCrashReport = kUserFolder + "/crash.txt";

// A scratch folder the game takes as its data folder (links to the built data); its
// settings, demos and per-user data folder (with crash.txt) go there too.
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
            const std::map<std::string, std::string>& changes, const fs::path& output = {},
            const fs::path& folder = {}) {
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
    if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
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

// A report written to the end: the system block closes even the plainest one.
bool Complete(const std::string& report) {
    return report.rfind("Exception: ", 0) == 0 && report.find("\r\nKernel: ") != std::string::npos;
}

std::string Hex(long value) {
    char text[32];
    std::snprintf(text, sizeof text, "%lX", value);
    return text;
}

// The id of a thread of `pid` other than its main one that takes SIGSEGV (a library's
// own thread may hold it back), or 0.
pid_t OtherThread(pid_t pid) {
    for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task")) {
        const pid_t thread = std::stoi(entry.path().filename().string());
        if (thread == pid) continue;
        std::ifstream status(entry.path() / "status");
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("SigBlk:", 0) != 0) continue;
            if ((std::stoull(line.substr(7), nullptr, 16) & (1ull << (SIGSEGV - 1))) == 0)
                return thread;
        }
    }
    return 0;
}

// The X window id of the "Fatal Error!" window, waiting up to `limit` for it.
std::string FindFatalErrorWindow(const fs::path& scratch, std::chrono::seconds limit) {
    std::string window;
    for (const auto end = steady_clock::now() + limit;
         window.empty() && steady_clock::now() < end;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        window = Output({"xdotool", "search", "--name", "^Fatal Error!$"}, scratch);
        window = window.substr(0, window.find('\n'));
    }
    return window;
}

// Makes the main thread of `pid` go on at `address`, as a jump through a corrupted function
// pointer or vtable would (moved the way a debugger moves a thread); false where no test
// may do that.
bool SendToAddress(pid_t pid, uint64_t address) {
#if defined(__x86_64__)
    if (ptrace(PTRACE_SEIZE, pid, nullptr, nullptr) != 0) return false;
    bool moved = false;
    int status = 0;
    if (ptrace(PTRACE_INTERRUPT, pid, nullptr, nullptr) == 0 &&
        waitpid(pid, &status, __WALL) == pid) {
        user_regs_struct registers{};
        if (ptrace(PTRACE_GETREGS, pid, nullptr, &registers) == 0) {
            registers.rip = address;
            // Not back into an interrupted system call, which the kernel would restart.
            registers.orig_rax = ~0ull;
            moved = ptrace(PTRACE_SETREGS, pid, nullptr, &registers) == 0;
        }
    }
    ptrace(PTRACE_DETACH, pid, nullptr, nullptr);
    return moved;
#else
    (void)pid, (void)address;
    return false;
#endif
}

// What the game said from its first report line on ("" when it wrote none).
std::string ReportIn(const std::string& output) {
    const size_t at = output.find("Exception: ");
    return at == std::string::npos ? "" : output.substr(at);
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
    // Recorded in a window of its own display, so that real keys go into the recording.
    Quilo::testing::PrivateDisplay display;
    if (!display.Ready() || Quilo::testing::RunToEnd({"xdotool", "version"}) != 0)
        GTEST_SKIP() << "needs Xvfb and xdotool";
    GameFolder folder;
    const std::string demo = (folder / "crashed.dmo").string();
    const fs::path recordedLog = folder / "recorded.log";
    auto environment = Headless(folder);
    environment["SDL_VIDEODRIVER"] = "x11";
    const pid_t recording =
        Start({kGame, "-record", "-demofile=" + demo, "--state-log=" + recordedLog.string()},
              environment);
    ASSERT_GT(recording, 0);
    bool ran = WaitForLines(recordedLog, 300, std::chrono::seconds(120));
    const std::string typed = "quorviazubbo";
    if (ran) {
        const std::string window = Quilo::testing::FindWindow("Zubbos 3");
        if (!window.empty()) Quilo::testing::TypeLetters(window, typed);
        // The keys are in: the game has gone on past them.
        ran = !window.empty() &&
              WaitForLines(recordedLog, Lines(recordedLog).size() + 30, std::chrono::seconds(120));
    }
    // The fault is delivered to the main thread, where the game's own faults happen.
    if (ran) syscall(SYS_tgkill, recording, recording, SIGSEGV);
    // The crashed game shows its report in a window once the demo is saved; a quit signal
    // ends it.
    const bool shown =
        ran && !FindFatalErrorWindow(folder / "found.txt", std::chrono::seconds(120)).empty();
    kill(recording, SIGTERM);
    const std::optional<int> crashed = WaitFor(recording, std::chrono::seconds(60));
    Stop(recording);
    ASSERT_TRUE(ran) << "the recording did not get going, or took no keys";
    EXPECT_TRUE(shown) << "no Fatal Error! window";
    ASSERT_TRUE(crashed);
    EXPECT_TRUE(WIFSIGNALED(*crashed) && WTERMSIG(*crashed) == SIGSEGV);
    EXPECT_EQ(folder.Text(kCrashReport).rfind("Exception: Access Violation (code 0xC0000005)", 0),
              0u);

    // The demo is whole: it loads, holds the keys as they were typed, and runs as far as
    // the log the crashed run wrote.
    Quilo::DemoFile file;
    ASSERT_EQ(Quilo::LoadDemoFile(demo, "v1.0", file), "");
    EXPECT_EQ(Quilo::testing::KeyCommandsIn(file), Quilo::testing::KeyCommandsFor(typed));
    const std::vector<std::string> recorded = Lines(recordedLog);
    ASSERT_GE(recorded.size(), 330u);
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
    const std::string window =
        FindFatalErrorWindow(folder / "found.txt", std::chrono::seconds(120));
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
    EXPECT_EQ(folder.Text(kCrashReport).rfind("Exception: Breakpoint", 0), 0u);
}

TEST(CrashRunTest, ACrashOnAStackRunOutAlwaysLeavesItsWholeReportAndEnds) {
    // Small enough that the game runs out of stack while it starts, large enough that the
    // dynamic loader does not: the kernel starts the stack up to 8 KiB below its top at
    // random, and a fault in the loader comes before the program, and its crash handler,
    // exist (with 16 KiB, one start in ten or so). The sanitizers' frames are larger, so
    // their build needs more to reach the game's own code.
#if defined(__SANITIZE_ADDRESS__)
    const std::string stack = "--stack=32768";
#else
    const std::string stack = "--stack=24576";
#endif
    constexpr int kRuns = 30;
    constexpr int kAtOnce = 3;
    for (int run = 0; run < kRuns; run += kAtOnce) {
        std::vector<std::unique_ptr<GameFolder>> folders;
        std::vector<pid_t> games;
        for (int i = 0; i < kAtOnce; ++i) {
            folders.push_back(std::make_unique<GameFolder>());
            GameFolder& folder = *folders.back();
            games.push_back(Start({"prlimit", stack, "--", kGame}, Headless(folder),
                                  folder / "output.txt", folder.folder.Root()));
        }
        for (int i = 0; i < kAtOnce; ++i) {
            const GameFolder& folder = *folders[size_t(i)];
            const std::optional<int> ended = WaitFor(games[size_t(i)], std::chrono::seconds(90));
            Stop(games[size_t(i)]);
            ASSERT_TRUE(ended) << "run " << run + i << " hangs";
            EXPECT_TRUE(WIFSIGNALED(*ended) && WTERMSIG(*ended) == SIGSEGV)
                << "run " << run + i << ": " << folder.Text("output.txt");
            // Before the game names its per-user folder the report is not saved: standard
            // error has it.
            const std::string report = fs::exists(folder / kCrashReport)
                                           ? folder.Text(kCrashReport)
                                           : ReportIn(folder.Text("output.txt"));
            EXPECT_TRUE(Complete(report)) << "run " << run + i << ": " << report;
            EXPECT_FALSE(fs::exists(folder / (kCrashReport + ".partial")));
            EXPECT_FALSE(fs::exists(folder / "crash.txt"));
        }
    }
}

TEST(CrashRunTest, ASecondFaultDuringTheReportLosesNeitherReportNorRecording) {
    for (const int gapMs : {0, 3, 9}) {
        GameFolder folder;
        const std::string demo = (folder / "crashed.dmo").string();
        const pid_t game = Start({kGame, "-record", "-demofile=" + demo,
                                  "--state-log=" + (folder / "recorded.log").string()},
                                 Headless(folder));
        ASSERT_GT(game, 0);
        const bool ran = WaitForLines(folder / "recorded.log", 200, std::chrono::seconds(120));
        if (ran) {
            kill(game, SIGSEGV);
            std::this_thread::sleep_for(std::chrono::milliseconds(gapMs));
            kill(game, SIGSEGV);
        }
        const std::optional<int> crashed = WaitFor(game, std::chrono::seconds(120));
        Stop(game);
        ASSERT_TRUE(ran) << "the recording did not get going";
        ASSERT_TRUE(crashed) << gapMs << " ms";
        EXPECT_TRUE(WIFSIGNALED(*crashed) && WTERMSIG(*crashed) == SIGSEGV) << gapMs << " ms";
        const std::string report = folder.Text(kCrashReport);
        EXPECT_TRUE(Complete(report)) << gapMs << " ms: " << report;
        EXPECT_NE(report.find("Primary ThreadId: " + Hex(game)), std::string::npos) << report;
        EXPECT_FALSE(fs::exists(folder / (kCrashReport + ".partial"))) << gapMs << " ms";
        Quilo::DemoFile file;
        ASSERT_EQ(Quilo::LoadDemoFile(demo, "v1.0", file), "") << gapMs << " ms";
        EXPECT_GE(size_t(file.demoLength), 200u);
    }
}

// What memory corruption makes a program do: jump to where there is no code. The unwinder
// cannot start there (and faults when it tries): the report and the recording are saved
// before the stack is walked.
TEST(CrashRunTest, AJumpToAnAddressWithoutCodeLeavesTheReportAndTheRecording) {
    GameFolder folder;
    const std::string demo = (folder / "crashed.dmo").string();
    const fs::path log = folder / "recorded.log";
    const pid_t game = Start({kGame, "-record", "-demofile=" + demo, "--state-log=" + log.string()},
                             Headless(folder), folder / "output.txt");
    ASSERT_GT(game, 0);
    const bool ran = WaitForLines(log, 100, std::chrono::seconds(120));
    // Below the lowest address a program may map.
    const bool moved = ran && SendToAddress(game, 0x1000);
    if (!moved) Stop(game);
    ASSERT_TRUE(ran) << "the recording did not get going";
    if (!moved) GTEST_SKIP() << "no thread of the game could be moved (ptrace)";
    const std::optional<int> crashed = WaitFor(game, std::chrono::seconds(120));
    Stop(game);
    ASSERT_TRUE(crashed);
    EXPECT_TRUE(WIFSIGNALED(*crashed) && WTERMSIG(*crashed) == SIGSEGV)
        << folder.Text("output.txt");
    const std::string report = folder.Text(kCrashReport);
    EXPECT_EQ(report.rfind("Exception: Access Violation (code 0xC0000005) at address 00001000 ", 0),
              0u)
        << report << folder.Text("output.txt");
    EXPECT_TRUE(Complete(report)) << report;
    Quilo::DemoFile file;
    ASSERT_EQ(Quilo::LoadDemoFile(demo, "v1.0", file), "") << folder.Text("output.txt");
    EXPECT_GE(size_t(file.demoLength), 100u);
}

// The per-user folder cannot be made (a file stands where it belongs): the report is not
// saved, and least of all in the working folder, here the game's data folder.
TEST(CrashRunTest, WithoutAPerUserFolderTheReportIsNotSavedElsewhere) {
    struct Case {
        const char* what;
        bool whileRunning; // else "-crash"
    };
    const Case cases[] = {{"-crash", false}, {"a fault while the game runs", true}};
    for (const Case& c : cases) {
        GameFolder folder;
        std::ofstream(folder / "blocked") << "a file where the data home belongs\n";
        std::ofstream(folder / "crash.txt") << "the player's own notes\n";
        auto environment = Headless(folder);
        environment["XDG_DATA_HOME"] = (folder / "blocked").string();
        const fs::path log = folder / "state.log";
        const pid_t game = Start({kGame, c.whileRunning ? "--state-log=" + log.string() : "-crash"},
                                 environment, folder / "output.txt", folder.folder.Root());
        ASSERT_GT(game, 0);
        const bool ran = !c.whileRunning || WaitForLines(log, 20, std::chrono::seconds(120));
        if (c.whileRunning && ran) syscall(SYS_tgkill, game, game, SIGSEGV);
        const std::optional<int> ended = WaitFor(game, std::chrono::seconds(60));
        Stop(game);
        const std::string output = folder.Text("output.txt");
        ASSERT_TRUE(ran) << c.what << ": the game did not get going: " << output;
        ASSERT_TRUE(ended) << c.what;
        EXPECT_TRUE(WIFSIGNALED(*ended) && WTERMSIG(*ended) == (c.whileRunning ? SIGSEGV : SIGTRAP))
            << c.what << ": " << output;
        EXPECT_NE(output.find("could not be saved: there is no folder for per-user files"),
                  std::string::npos)
            << c.what << ": " << output;
        EXPECT_TRUE(Complete(ReportIn(output))) << c.what << ": " << output;
        EXPECT_EQ(folder.Text("crash.txt"), "the player's own notes\n") << c.what;
        EXPECT_FALSE(fs::exists(folder / "crash.txt.partial")) << c.what;
    }
}

TEST(CrashRunTest, AReportThatCannotBeSavedSaysWhereAndLeavesNoOlderOne) {
    GameFolder folder;
    fs::create_directories(folder / kUserFolder);
    fs::permissions(folder / kUserFolder, fs::perms::owner_all);
    std::ofstream(folder / kCrashReport) << "Exception: an older crash\n";
    // A folder where the report's partial file must go: no file can be written there, even
    // by root.
    fs::create_directory(folder / (kCrashReport + ".partial"));
    const pid_t game = Start({kGame, "-crash"}, Headless(folder), folder / "output.txt");
    ASSERT_GT(game, 0);
    const std::optional<int> ended = WaitFor(game, std::chrono::seconds(60));
    Stop(game);
    ASSERT_TRUE(ended);
    EXPECT_TRUE(WIFSIGNALED(*ended) && WTERMSIG(*ended) == SIGTRAP);
    const std::string output = folder.Text("output.txt");
    EXPECT_NE(output.find("could not be saved in " + (folder / kCrashReport).string()),
              std::string::npos)
        << output;
    EXPECT_FALSE(fs::exists(folder / kCrashReport)) << "an older report stands in for this one";
    EXPECT_NE(output.find("Exception: Breakpoint"), std::string::npos) << output;
}

TEST(CrashRunTest, AFaultOnAnotherThreadStopsTheGameAndAQuitSignalEndsIt) {
    Quilo::testing::PrivateDisplay display;
    if (!display.Ready()) GTEST_SKIP() << "needs Xvfb";
    GameFolder folder;
    auto environment = Headless(folder);
    environment["SDL_VIDEODRIVER"] = "x11";
    const fs::path log = folder / "state.log";
    const pid_t game =
        Start({kGame, "--state-log=" + log.string()}, environment, folder / "output.txt");
    ASSERT_GT(game, 0);
    const bool ran = WaitForLines(log, 100, std::chrono::seconds(120));
    const pid_t thread = ran ? OtherThread(game) : 0;
    if (thread) syscall(SYS_tgkill, game, thread, SIGSEGV);
    const std::string window =
        thread ? FindFatalErrorWindow(folder / "found.txt", std::chrono::seconds(120)) : "";
    if (window.empty()) Stop(game);
    ASSERT_TRUE(ran) << "the game did not get going";
    ASSERT_NE(thread, 0) << "no other thread to fault";
    ASSERT_FALSE(window.empty()) << "no Fatal Error! window: " << folder.Text("output.txt");

    // Behind the window the game has stopped: no more updates.
    const size_t updates = Lines(log).size();
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_EQ(Lines(log).size(), updates);
    const std::string report = folder.Text(kCrashReport);
    EXPECT_NE(report.find(" in thread " + Hex(thread) + "\r\n"), std::string::npos) << report;
    EXPECT_NE(report.find("Primary ThreadId: " + Hex(game)), std::string::npos) << report;

    // A quit signal ends the crashed game, and its window with it.
    kill(game, SIGTERM);
    const std::optional<int> ended = WaitFor(game, std::chrono::seconds(20));
    Stop(game);
    ASSERT_TRUE(ended) << "SIGTERM waits for the window";
    EXPECT_TRUE(WIFSIGNALED(*ended) && WTERMSIG(*ended) == SIGSEGV);
    std::string still = "x";
    for (int tries = 0; tries < 50 && !still.empty(); ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        still = Output({"xdotool", "search", "--name", "^Fatal Error!$"}, folder / "again.txt");
    }
    EXPECT_TRUE(still.empty()) << "the Fatal Error! window outlives the game";
}

} // namespace
