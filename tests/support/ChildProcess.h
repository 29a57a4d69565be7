// ChildProcess: starting a program of ours from a test with an environment of the test's
// choosing, its output caught in a file, and waiting for it with a time limit. Used by the
// tests that run the real game binary as a player or a script would start it.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace Quilo::testing {

// The environment with `changes` applied; an empty value removes the variable.
inline std::vector<std::string>
ChangedEnvironment(const std::map<std::string, std::string>& changes) {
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

// Starts a program in `folder` (the test's working folder when empty); its standard output
// and error go to `output` when given. -1 when it could not be started.
inline pid_t StartProgram(const std::vector<std::string>& arguments,
                          const std::map<std::string, std::string>& changes,
                          const std::filesystem::path& output = {}) {
    std::vector<std::string> variables = ChangedEnvironment(changes);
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
inline std::optional<int> WaitForProgram(pid_t pid, std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    do {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (std::chrono::steady_clock::now() < end);
    return std::nullopt;
}

// Ends a program that is still running (so that a failed test leaves nothing behind).
inline void StopProgram(pid_t pid) {
    if (pid <= 0 || WaitForProgram(pid, std::chrono::seconds(0))) return;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

} // namespace Quilo::testing
