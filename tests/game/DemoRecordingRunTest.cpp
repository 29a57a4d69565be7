// Recording and playing demos with the real game, as a player does it: numbered demos are
// counted, kept and played in one folder; a demo that cannot be written is refused with a
// message and a failing exit code, never written over something that is not a regular
// file; a recording killed on the way leaves a file the player can still play.
#include "../support/ScratchFolder.h"
#include "framework/demo/DemoFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <spawn.h>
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

TEST(DemoRecordingRun, ADemoThatCannotBeWrittenIsRefusedWithAMessage) {
    const Quilo::testing::ScratchFolder scratch;
    const fs::path& root = scratch.Root();
    fs::create_directory(root / "folder.dmo");
    ASSERT_EQ(mkfifo((root / "fifo.dmo").c_str(), 0600), 0);
    const struct {
        std::string demo;
        const char* reason;
    } cases[] = {
        {(root / "missing" / "a.dmo").string(), "No such file or directory"},
        {(root / "folder.dmo").string(), "it is not a regular file"},
        {(root / "fifo.dmo").string(), "it is not a regular file"},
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
    // Asked for by its own name, the unfinished file is played, and the player is told.
    ExpectPlaysLike(root, {"-play", "-demofile=" + demo}, recorded,
                    "playing the unfinished recording " + demo + ".recording");

    // Ended normally, a recording replaces the old demo in one step and leaves nothing else.
    Record(root, {"-record", "-demofile=" + demo}, "again.log", 100);
    EXPECT_EQ(FilesNamed(root, "killed.dmo"), std::vector<std::string>{"killed.dmo"});
    ASSERT_EQ(Quilo::LoadDemoFile(demo, "v1.0", file), "");
}

} // namespace
