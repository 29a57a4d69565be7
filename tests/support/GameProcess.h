// GameProcess: runs the built game (or any program) as a process of its own, as a player
// or a script starts it, and waits for it with a time limit; helpers to read its state log
// and to drive its window with xdotool. The game's per-user folders point into a scratch
// folder, so that tests running side by side never share settings, demos or locks.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace Quilo::testing {

inline const std::string kGameProgram = ZUBBOS_BINARY_DIR "/game/zubbos3";

// Starts a program with the environment changed by `changes` (an empty value removes the
// variable); its standard output and error go to `output` when given. -1 on failure.
inline pid_t StartProgram(const std::vector<std::string>& arguments,
                          const std::map<std::string, std::string>& changes = {},
                          const std::filesystem::path& output = {}) {
    std::vector<std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        if (!changes.contains(text.substr(0, text.find('=')))) variables.push_back(text);
    }
    for (const auto& [name, value] : changes)
        if (!value.empty()) variables.push_back(name + "=" + value);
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
inline std::optional<int> WaitForExit(pid_t pid, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    do {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (std::chrono::steady_clock::now() < end);
    return std::nullopt;
}

// Ends a program that still runs, so that a failed test leaves nothing behind.
inline void StopProgram(pid_t pid) {
    if (pid <= 0) return;
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// Stops the program when the guard goes out of scope.
class ProgramGuard {
  public:
    explicit ProgramGuard(pid_t pid) : pid_(pid) {}
    ~ProgramGuard() { StopProgram(pid_); }
    ProgramGuard(const ProgramGuard&) = delete;
    ProgramGuard& operator=(const ProgramGuard&) = delete;

  private:
    pid_t pid_;
};

// Runs a program to its end; its exit code (-1 when it could not run), and what it
// printed in `output` when given.
inline int RunToEnd(const std::vector<std::string>& arguments, std::string* output = nullptr,
                    const std::filesystem::path& scratch = {}) {
    const std::filesystem::path printed =
        output ? (scratch.empty() ? std::filesystem::temp_directory_path() : scratch) /
                     ("output-" + std::to_string(getpid()) + ".txt")
               : std::filesystem::path();
    const pid_t pid = StartProgram(arguments, {}, printed);
    if (pid <= 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    if (output) {
        std::stringstream text;
        text << std::ifstream(printed).rdbuf();
        *output = text.str();
        std::filesystem::remove(printed);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline size_t CountLines(const std::filesystem::path& file) {
    std::ifstream in(file);
    size_t count = 0;
    for (std::string line; std::getline(in, line);)
        ++count;
    return count;
}

// Waits until `file` has at least `count` lines; false when it has not after `limit`.
inline bool WaitForLines(const std::filesystem::path& file, size_t count,
                         std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (CountLines(file) < count) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

// The first window whose name matches, or "" when none showed within the time.
inline std::string FindWindow(const std::string& name) {
    std::string id;
    RunToEnd({"timeout", "60", "xdotool", "search", "--sync", "--name", name}, &id);
    return id.substr(0, id.find('\n'));
}

// Types keys (xdotool's names) into the game's window; the pointer is moved over it first:
// without a window manager the keys go to the window under the pointer.
inline void PressKeys(const std::string& window, const std::vector<std::string>& keys) {
    RunToEnd({"xdotool", "mousemove", "--window", window, "200", "200"});
    for (const std::string& key : keys) {
        RunToEnd({"xdotool", "key", key});
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

// Types a text of letters and digits, one key each.
inline void TypeLetters(const std::string& window, const std::string& letters) {
    std::vector<std::string> keys;
    for (const char letter : letters)
        keys.emplace_back(1, letter);
    PressKeys(window, keys);
}

} // namespace Quilo::testing
