// Recording and playing demos with the real game, as a player does it: numbered demos are
// counted, kept and played in one folder; a demo that cannot be written is refused with a
// message and a failing exit code, never written over something that is not a regular
// file; a recording killed on the way leaves a file the player can still play.
#include "../support/ScratchFolder.h"
#include "framework/demo/DemoFile.h"
#include "framework/demo/DemoPlayer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using std::chrono::seconds;
using std::chrono::steady_clock;

// One start of the game on SDL's dummy drivers, with every per-user folder inside the
// test's own folder and its standard output and error kept in a file.
class GameRun {
  public:
    GameRun(const fs::path& root, std::vector<std::string> arguments,
            const std::vector<std::string>& prefix = {}) {
        std::vector<std::string> argv = prefix;
        argv.push_back(ZUBBOS_BINARY_DIR "/game/zubbos3");
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        std::vector<std::string> variables;
        for (char** entry = environ; *entry; ++entry) {
            const std::string text = *entry;
            if (!text.starts_with("XDG_") && !text.starts_with("SDL_")) variables.push_back(text);
        }
        for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"})
            variables.push_back(std::string(name) + "=" + root.string());
        variables.push_back("SDL_VIDEODRIVER=dummy");
        variables.push_back("SDL_AUDIODRIVER=dummy");
        std::vector<char*> args, envp;
        for (std::string& argument : argv)
            args.push_back(argument.data());
        args.push_back(nullptr);
        for (std::string& variable : variables)
            envp.push_back(variable.data());
        envp.push_back(nullptr);
        // A pipe rather than a file: a limit on file sizes must not cut what it says.
        int output[2];
        if (pipe2(output, O_CLOEXEC) != 0) return;
        output_ = output[0];
        fcntl(output_, F_SETFL, O_NONBLOCK);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, output[1], STDERR_FILENO);
        // The data folder: the built data, as an installed game finds it.
        posix_spawn_file_actions_addchdir_np(&actions,
                                             fs::path(ZUBBOS_DATA_DIR).parent_path().c_str());
        if (posix_spawnp(&pid_, args[0], &actions, nullptr, args.data(), envp.data()) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(output[1]);
    }
    ~GameRun() {
        if (pid_ > 0 && !status_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (output_ >= 0) close(output_);
    }

    bool Started() const { return pid_ > 0; }
    // The exit code once the game has ended by itself (-1 for a signal), or nothing
    // when it still runs after `limit`.
    std::optional<int> Wait(seconds limit = seconds(120)) {
        const auto end = steady_clock::now() + limit;
        while (!status_ && pid_ > 0) {
            Drain();
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                status_ = status;
                break;
            }
            if (steady_clock::now() > end) return std::nullopt;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        Drain();
        if (!status_) return std::nullopt;
        return WIFEXITED(*status_) ? WEXITSTATUS(*status_) : -1;
    }
    std::optional<int> Stop(int signal) {
        if (pid_ > 0 && !status_) kill(pid_, signal);
        return Wait();
    }
    const std::string& Output() {
        Drain();
        return said_;
    }

  private:
    void Drain() {
        char chunk[4096];
        ssize_t got = 0;
        while (output_ >= 0 && (got = read(output_, chunk, sizeof chunk)) > 0)
            said_.append(chunk, size_t(got));
    }

    int output_ = -1;
    std::string said_;
    pid_t pid_ = -1;
    std::optional<int> status_;
};

std::vector<std::string> Lines(const fs::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

bool WaitForLines(const fs::path& file, size_t count, seconds limit = seconds(120)) {
    const auto end = steady_clock::now() + limit;
    while (Lines(file).size() < count) {
        if (steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

// The files under `root` whose names start with `prefix`, by name.
std::vector<std::string> FilesNamed(const fs::path& root, const std::string& prefix) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(prefix)) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Records until the state log has `updates` lines, then asks the game to quit.
std::vector<std::string> Record(const fs::path& root, const std::vector<std::string>& options,
                                const std::string& log, size_t updates) {
    std::vector<std::string> arguments = options;
    arguments.push_back("--state-log=" + (root / log).string());
    GameRun run(root, arguments);
    EXPECT_TRUE(WaitForLines(root / log, updates)) << run.Output();
    EXPECT_EQ(run.Stop(SIGTERM), 0) << run.Output();
    return Lines(root / log);
}

// Plays until the state log has as many lines as `recorded`; they must be the same.
void ExpectPlaysLike(const fs::path& root, const std::vector<std::string>& options,
                     const std::vector<std::string>& recorded, const std::string& said = "") {
    std::vector<std::string> arguments = options;
    const fs::path log = root / "played.log";
    fs::remove(log);
    arguments.push_back("--state-log=" + log.string());
    GameRun run(root, arguments);
    ASSERT_TRUE(WaitForLines(log, recorded.size())) << run.Output();
    run.Stop(SIGTERM);
    std::vector<std::string> played = Lines(log);
    played.resize(recorded.size());
    EXPECT_EQ(played, recorded);
    EXPECT_NE(run.Output().find(said), std::string::npos) << run.Output();
}

// The player's input commands in a demo's stream (a run on the dummy drivers gets none):
// a byte of the stream left half written reads back as commands nobody sent.
int InputCommands(const Quilo::DemoFile& file) {
    using Quilo::DemoCommandId;
    Quilo::DemoPlayer player(file.commands);
    int input = 0;
    while (const auto command = player.Take()) {
        const bool startOrClock = (command->Is(false, DemoCommandId::SettingsRead) ||
                                   command->Is(false, DemoCommandId::SettingsWrite) ||
                                   command->Is(false, DemoCommandId::DisplayInit) ||
                                   command->Is(false, DemoCommandId::LoadingFinished) ||
                                   command->Is(false, DemoCommandId::Activate) ||
                                   command->Is(false, DemoCommandId::NoOp));
        if (!startOrClock) ++input;
    }
    return input;
}

TEST(DemoRecordingRun, NumberedDemosAreCountedKeptAndPlayedInOneFolder) {
    const Quilo::testing::ScratchFolder scratch;
    const fs::path& root = scratch.Root();
    // The first run is stopped sooner than the second: their logs tell them apart.
    const std::vector<std::string> first = Record(root, {"-recnum=3"}, "first.log", 150);
    const std::vector<std::string> second = Record(root, {"-recnum=3"}, "second.log", 300);
    EXPECT_EQ(FilesNamed(root, "zurereza"),
              (std::vector<std::string>{"zurereza1.dmo", "zurereza2.dmo"}));
    ExpectPlaysLike(root, {"-playnum=2"}, first);
    ExpectPlaysLike(root, {"-playnum=1"}, second);

    for (const char* option : {"-playnum=abc", "-recnum=abc", "-recnum=3x"}) {
        GameRun refused(root, {option});
        EXPECT_EQ(refused.Wait(), 2) << option;
        EXPECT_NE(refused.Output().find("usage: zubbos3"), std::string::npos) << refused.Output();
    }
    EXPECT_EQ(FilesNamed(root, "zurereza").size(), 2u);
}

// A start that is refused or hands over to the running copy keeps every numbered demo,
// the running copy's unfinished one included; the oldest goes only once a new one is in.
TEST(DemoRecordingRun, NumberedDemosOutliveRefusedAndHandedOverStarts) {
    const Quilo::testing::ScratchFolder scratch;
    const fs::path& root = scratch.Root();
    const std::vector<std::string> one = {"zurereza1.dmo"};
    Record(root, {"-recnum=1"}, "first.log", 50);
    ASSERT_EQ(FilesNamed(root, "zurereza"), one);
    for (const auto& [arguments, exitCode] :
         {std::pair{std::vector<std::string>{"-recnum=1", "-bogus"}, 2},
          {std::vector<std::string>{"-recnum=1", "--version"}, 0}}) {
        GameRun refused(root, arguments);
        EXPECT_EQ(refused.Wait(), exitCode) << arguments.back() << refused.Output();
        EXPECT_EQ(FilesNamed(root, "zurereza"), one) << arguments.back();
    }

    // The running copy records number 2; a second one hands over and touches neither.
    const fs::path log = root / "running.log";
    GameRun running(root, {"-recnum=1", "--state-log=" + log.string()});
    ASSERT_TRUE(WaitForLines(log, 50)) << running.Output();
    EXPECT_EQ(FilesNamed(root, "zurereza"),
              (std::vector<std::string>{"zurereza1.dmo", "zurereza2.dmo.recording"}));
    GameRun second(root, {"-recnum=1"});
    EXPECT_EQ(second.Wait(), 0) << second.Output();
    EXPECT_NE(second.Output().find("is already running"), std::string::npos) << second.Output();
    EXPECT_EQ(FilesNamed(root, "zurereza"),
              (std::vector<std::string>{"zurereza1.dmo", "zurereza2.dmo.recording"}));
    EXPECT_EQ(running.Stop(SIGTERM), 0) << running.Output();
    EXPECT_EQ(FilesNamed(root, "zurereza"), std::vector<std::string>{"zurereza2.dmo"});
    Quilo::DemoFile file;
    EXPECT_EQ(
        Quilo::LoadDemoFile((root / "Zubbos 3 - Quorvian Planets (DEMO)/zurereza2.dmo").string(),
                            "v1.0", file),
        "");
}

// A start that fails after the recording was opened (no window) keeps no recording and
// leaves the settings as they were: asked for later, the demo is simply not there.
TEST(DemoRecordingRun, AStartThatFailsKeepsNoRecordingAndLeavesTheSettings) {
    const Quilo::testing::ScratchFolder scratch;
    const fs::path& root = scratch.Root();
    const std::string demo = (root / "failed.dmo").string();
    const std::string settings = "InProgress=i:0\nMuted=i:1\n";
    std::ofstream(root / "Tolbrek.Zubbos3.ini") << settings;
    GameRun run(root, {"-record", "-demofile=" + demo}, {"env", "SDL_VIDEODRIVER=no-such-driver"});
    EXPECT_EQ(run.Wait(), 1) << run.Output();
    EXPECT_EQ(FilesNamed(root, "failed.dmo"), std::vector<std::string>{});
    std::stringstream kept;
    kept << std::ifstream(root / "Tolbrek.Zubbos3.ini").rdbuf();
    EXPECT_EQ(kept.str(), settings);
    GameRun play(root, {"-play", "-demofile=" + demo});
    EXPECT_EQ(play.Wait(), 1) << play.Output();
    EXPECT_NE(play.Output().find("Demo file not found: " + demo), std::string::npos)
        << play.Output();
}

// A demo path whose status cannot even be read names no demo: said, and the start ends.
TEST(DemoRecordingRun, ADemoPathThatCannotBeLookedAtIsNotFound) {
    const Quilo::testing::ScratchFolder scratch;
    const fs::path& root = scratch.Root();
    fs::create_symlink(root / "loop-b.dmo", root / "loop-a.dmo");
    fs::create_symlink(root / "loop-a.dmo", root / "loop-b.dmo");
    const std::string longPath = (root / std::string(4096, 'x')).string() + ".dmo";
    for (const std::string& demo : {(root / "loop-a.dmo").string(), longPath}) {
        GameRun run(root, {"-play", "-demofile=" + demo});
        EXPECT_EQ(run.Wait(), 1) << run.Output();
        EXPECT_NE(run.Output().find("Demo file not found: " + demo), std::string::npos)
            << run.Output().substr(0, 500);
    }
}

TEST(DemoRecordingRun, ADemoThatCannotBeWrittenIsRefusedWithAMessage) {
    const Quilo::testing::ScratchFolder scratch;
    const fs::path& root = scratch.Root();
    fs::create_directory(root / "folder.dmo");
    ASSERT_EQ(mkfifo((root / "fifo.dmo").c_str(), 0600), 0);
    // A neighbour's link where the recording grows: the file it leads to is not ours.
    std::ofstream(root / "victim") << "keep";
    fs::create_symlink(root / "victim", root / "linked.dmo.recording");
    const struct {
        std::string demo;
        const char* reason;
    } cases[] = {
        {(root / "missing" / "a.dmo").string(), "No such file or directory"},
        {(root / "folder.dmo").string(), "it is not a regular file"},
        {(root / "fifo.dmo").string(), "it is not a regular file"},
        {(root / "linked.dmo").string(), "it is not a regular file"},
    };
    for (const auto& c : cases) {
        GameRun run(root, {"-record", "-demofile=" + c.demo});
        EXPECT_EQ(run.Wait(), 1) << c.demo;
        EXPECT_NE(run.Output().find("Cannot record the demo into " + c.demo + ": " + c.reason),
                  std::string::npos)
            << run.Output();
    }
    // Nothing was put in their place.
    EXPECT_TRUE(fs::is_directory(root / "folder.dmo"));
    EXPECT_TRUE(fs::is_fifo(root / "fifo.dmo"));
    EXPECT_EQ(FilesNamed(root, "fifo.dmo"), std::vector<std::string>{"fifo.dmo"});
    EXPECT_TRUE(fs::is_symlink(root / "linked.dmo.recording"));
    EXPECT_EQ(Lines(root / "victim"), std::vector<std::string>{"keep"});
}

TEST(DemoRecordingRun, AFullDiskAtTheEndIsSaidAndEndsTheRunWithAFailure) {
    const Quilo::testing::ScratchFolder scratch;
    const fs::path& root = scratch.Root();
    const std::string demo = (root / "full.dmo").string();
    // Beyond this size every file write fails as on a full disk (the signal that would
    // end the program instead is ignored, and stays so in the game).
    std::signal(SIGXFSZ, SIG_IGN);
    GameRun run(root, {"-record", "-demofile=" + demo}, {"prlimit", "--fsize=40"});
    std::this_thread::sleep_for(seconds(3));
    const std::optional<int> code = run.Stop(SIGTERM);
    std::signal(SIGXFSZ, SIG_DFL);
    EXPECT_EQ(code, 1) << run.Output();
    EXPECT_NE(run.Output().find("the demo could not be saved to " + demo), std::string::npos)
        << run.Output();
    EXPECT_FALSE(fs::exists(demo));
}

TEST(DemoRecordingRun, AKilledRecordingLeavesADemoThePlayerCanPlay) {
    const Quilo::testing::ScratchFolder scratch;
    const fs::path& root = scratch.Root();
    const std::string demo = (root / "killed.dmo").string();
    const fs::path log = root / "recorded.log";
    {
        GameRun run(root, {"-record", "-demofile=" + demo, "--state-log=" + log.string()});
        ASSERT_TRUE(WaitForLines(log, 300)) << run.Output();
        run.Stop(SIGKILL);
    }
    const std::vector<std::string> recorded = Lines(log);
    EXPECT_FALSE(fs::exists(demo));
    Quilo::DemoFile file;
    ASSERT_EQ(Quilo::LoadDemoFile(demo + ".recording", "v1.0", file), "");
    EXPECT_GE(size_t(file.demoLength) + 2, recorded.size());
    EXPECT_EQ(InputCommands(file), 0) << "nothing was sent, so nothing is in the file";
    // Asked for by its own name, the unfinished file is played, and the player is told.
    ExpectPlaysLike(root, {"-play", "-demofile=" + demo}, recorded,
                    "playing the unfinished recording " + demo + ".recording");

    // Ended normally, a recording replaces the old demo in one step and leaves nothing else.
    Record(root, {"-record", "-demofile=" + demo}, "again.log", 100);
    EXPECT_EQ(FilesNamed(root, "killed.dmo"), std::vector<std::string>{"killed.dmo"});
    ASSERT_EQ(Quilo::LoadDemoFile(demo, "v1.0", file), "");
}

} // namespace
