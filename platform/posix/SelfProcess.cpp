/*
 * Starts another copy of the running program with the given arguments and feeds it bytes on
 * standard input. It then waits for that copy to end, or stops it when asked. The helper side
 * reads bounded standard input and can check whether its starter still runs. RunSelfWithInput
 * builds its argument list on the stack.
 */
#include "platform/SelfProcess.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace Quilo {

bool RunSelfWithInput(const char* const* arguments, int count, const char* input, size_t length,
                      bool (*stopWaiting)(), int graceMs) {
    int channel[2];
    if (pipe2(channel, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, channel[0], STDIN_FILENO);
    // The crashing thread blocks the signal it handles; the helper must not.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    // Without allocating: the caller may be a crash handler.
    constexpr int kMaxArguments = 8;
    if (count > kMaxArguments) return false;
    // argv[0] is the invocation name, followed by up to eight arguments; the zero-initialised rest
    // ends the list with a null.
    char* argv[kMaxArguments + 2] = {program_invocation_name};
    for (int i = 0; i < count; ++i)
        argv[i + 1] = const_cast<char*>(arguments[i]);
    pid_t helper = 0;
    const int spawned =
        posix_spawn(&helper, "/proc/self/exe", &actions, &attributes, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // Only the write end stays here. Closing it after writing gives the helper end of input, and a
    // helper that has ended makes writes fail instead of block.
    close(channel[0]);
    if (spawned != 0) {
        close(channel[1]);
        return false;
    }
    // A helper that ends early must not take this process with SIGPIPE.
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    sigset_t previous;
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    for (size_t written = 0; written < length;) {
        const ssize_t wrote = write(channel[1], input + written, length - written);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) break;
        written += size_t(wrote);
    }
    close(channel[1]);
    const timespec noWait{};
    // A SIGPIPE raised while blocked stays pending; taking it here keeps it from arriving once the
    // old mask returns.
    while (sigtimedwait(&pipeSignal, nullptr, &noWait) == SIGPIPE) {
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    // Polled rather than waited on, so that stopWaiting can end the wait (and the helper).
    constexpr int kPollMs = 20;
    const timespec pause{0, kPollMs * 1000 * 1000};
    int stopWaitedMs = -1;
    for (;;) {
        int status = 0;
        const pid_t ended = waitpid(helper, &status, WNOHANG);
        if (ended == helper || (ended < 0 && errno != EINTR)) break;
        if (stopWaitedMs < 0 && stopWaiting && stopWaiting()) {
            kill(helper, SIGTERM);
            stopWaitedMs = 0;
        }
        // After a stop request the helper has graceMs, counted in 20 ms polls, to end after
        // SIGTERM. With graceMs 100 it is killed at the sixth check, 100 ms after the request.
        if (stopWaitedMs >= graceMs) {
            kill(helper, SIGKILL);
            waitpid(helper, &status, 0);
            break;
        }
        nanosleep(&pause, nullptr);
        if (stopWaitedMs >= 0) stopWaitedMs += kPollMs;
    }
    // True once the helper was spawned, whether or not all input was written and however it ended.
    return true;
}

std::string ReadStandardInput(size_t maxBytes) {
    std::string input;
    char chunk[4096];
    for (ssize_t got;
         input.size() < maxBytes && (got = read(STDIN_FILENO, chunk, sizeof chunk)) != 0;) {
        if (got < 0) {
            if (errno == EINTR) continue;
            break;
        }
        input.append(chunk, std::min(size_t(got), maxBytes - input.size()));
    }
    return input;
}

bool StarterStillRuns() {
    // The parent at the first call is remembered; if it ends, the process gets a new parent and
    // the ids differ.
    static const pid_t starter = getppid();
    return getppid() == starter;
}

} // namespace Quilo
