/*
 * Starts an external program with one URL as its only argument and follows it without waiting.
 * Start refuses while an earlier child still runs, checks the URL, and spawns the program through
 * posix_spawnp, which searches PATH. Poll reaps the child with WNOHANG and turns its end into
 * Succeeded or Failed. The destructor polls once, so a child that has already ended is reaped.
 */
#include "platform/UrlOpener.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace Quilo {

UrlOpener::UrlOpener(std::string program) : program_(std::move(program)) {}

UrlOpener::~UrlOpener() {
    Poll();
}

bool UrlOpener::Start(const std::string& url) {
    if (Poll() == State::Running) return false;
    // Set before any check, so every early return below leaves the state Failed.
    state_ = State::Failed;
    if (!IsOpenableUrl(url)) {
        std::fprintf(stderr, "Refusing to open the address \"%s\"\n", url.c_str());
        return false;
    }
    // Copies, because argv needs writable char pointers.
    std::string programArg = program_;
    std::string urlArg = url;
    char* const argv[] = {programArg.data(), urlArg.data(), nullptr};
    pid_t child = -1;
    const int error = posix_spawnp(&child, program_.c_str(), nullptr, nullptr, argv, environ);
    if (error != 0) {
        std::fprintf(stderr, "Cannot start %s: %s\n", program_.c_str(), std::strerror(error));
        return false;
    }
    child_ = child;
    state_ = State::Running;
    return true;
}

UrlOpener::State UrlOpener::Poll() {
    if (state_ != State::Running) return state_;
    int status = 0;
    const pid_t reaped = waitpid(child_, &status, WNOHANG);
    if (reaped == 0) return state_;
    // An interrupted wait keeps Running, so the next Poll tries again.
    if (reaped < 0 && errno == EINTR) return state_;
    child_ = -1;
    const bool exitedWell = reaped > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    state_ = exitedWell ? State::Succeeded : State::Failed;
    return state_;
}

} // namespace Quilo
