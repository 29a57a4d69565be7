// PrivateDisplay: an X server (Xvfb) of this test's own, made the process's DISPLAY for as
// long as the object lives. A test that drives the real pointer needs its window to be the
// only one on the screen: the suite runs in parallel, and another test's window opened on a
// shared display can come up over it and take its clicks. Ready() is false when Xvfb could
// not be started (the test then skips). Windows opened on it must be gone before it is: it
// ends the program's video session with it, before the server stops.
#pragma once

#include "platform/VideoSession.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>

extern char** environ;

namespace Quilo::testing {

class PrivateDisplay {
  public:
    PrivateDisplay() {
        if (const char* previous = std::getenv("DISPLAY")) previous_ = previous;
        int ends[2];
        if (pipe(ends) != 0) return;
        // The server writes its display number to this pipe once it takes connections.
        std::string readyFd = std::to_string(ends[1]);
        const char* argv[] = {"Xvfb",         "-displayfd", readyFd.c_str(), "-screen", "0",
                              "1280x1024x24", "-nolisten",  "tcp",           nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, ends[0]);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawnp(&server_, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ) !=
            0)
            server_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(ends[1]);
        std::string number;
        // A loaded machine can take a while to start a server; a missing one ends the
        // pipe at once.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (server_ > 0 && number.find('\n') == std::string::npos) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd readable{ends[0], POLLIN, 0};
            if (left.count() <= 0 || poll(&readable, 1, int(left.count())) <= 0) break;
            char buffer[16];
            const ssize_t got = read(ends[0], buffer, sizeof buffer);
            if (got <= 0) break;
            number.append(buffer, size_t(got));
        }
        close(ends[0]);
        if (number.find('\n') == std::string::npos) return;
        setenv("DISPLAY", (":" + number.substr(0, number.find('\n'))).c_str(), 1);
        ready_ = true;
    }
    ~PrivateDisplay() {
        // While the server still runs: closing the connection talks to it.
        video_.reset();
        if (previous_)
            setenv("DISPLAY", previous_->c_str(), 1);
        else
            unsetenv("DISPLAY");
        if (server_ > 0) {
            kill(server_, SIGTERM);
            waitpid(server_, nullptr, 0);
        }
    }
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    bool Ready() const { return ready_; }

  private:
    std::optional<VideoSession> video_{std::in_place};
    std::optional<std::string> previous_;
    pid_t server_ = -1;
    bool ready_ = false;
};

} // namespace Quilo::testing
