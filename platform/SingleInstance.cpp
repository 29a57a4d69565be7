/*
 * Keeps one copy per user with an exclusive flock on a per-user lock file. The copy that gets the
 * lock writes its process id there and installs a SIGUSR1 handler that sets a flag. A later copy
 * reads that id from the same file and signals it, and the first copy collects the flag by polling
 * TakeNotify. Only one first copy may exist per process, since the flag and the saved handler are
 * globals.
 */
#include "platform/SingleInstance.h"

#include <cassert>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Quilo {
namespace {

// A later copy asks the first one forward with this signal.
constexpr int kNotifySignal = SIGUSR1;

volatile std::sig_atomic_t gNotified = 0;
bool gHandlerInstalled = false;
struct sigaction gPreviousHandler {};

extern "C" void OnNotifySignal(int) {
    gNotified = 1;
}

// Characters other than ASCII letters and digits become '_' ("my game!" gives "my_game_"). The
// runtime folder is used only when it exists as a directory.
std::string LockPath(const std::string& name) {
    std::string fileName;
    for (const char ch : name)
        fileName += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat info {};
    if (runtime && *runtime && stat(runtime, &info) == 0 && S_ISDIR(info.st_mode))
        return std::string(runtime) + "/" + fileName + ".lock";
    // The shared temporary folder: the user id keeps users apart.
    return "/tmp/" + fileName + "-" + std::to_string(getuid()) + ".lock";
}

void WriteProcessId(int fd) {
    const std::string text = std::to_string(getpid()) + "\n";
    // Truncating first keeps a shorter id from leaving the tail of a longer one behind.
    if (ftruncate(fd, 0) != 0) return;
    [[maybe_unused]] const ssize_t written = pwrite(fd, text.data(), text.size(), 0);
}

pid_t ReadProcessId(int fd) {
    char text[32] = {};
    const ssize_t length = pread(fd, text, sizeof text - 1, 0);
    if (length <= 0) return 0;
    const long pid = std::strtol(text, nullptr, 10);
    return pid > 0 ? pid_t(pid) : 0;
}

} // namespace

SingleInstance::SingleInstance(const std::string& name) {
    lockFd_ = open(LockPath(name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lockFd_ < 0) return;
    if (flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
        // A lock held elsewhere makes this a later copy. Any other flock failure, like a failed
        // open, leaves it counting as the first.
        first_ = errno != EWOULDBLOCK;
        return;
    }
    WriteProcessId(lockFd_);
    assert(!gHandlerInstalled && "only one first copy per process");
    struct sigaction action {};
    action.sa_handler = OnNotifySignal;
    sigemptyset(&action.sa_mask);
    sigaction(kNotifySignal, &action, &gPreviousHandler);
    gHandlerInstalled = true;
    handlesNotify_ = true;
    gNotified = 0;
}

SingleInstance::~SingleInstance() {
    if (handlesNotify_) {
        sigaction(kNotifySignal, &gPreviousHandler, nullptr);
        gHandlerInstalled = false;
    }
    // Closing the file releases the lock; the file stays for the next run.
    if (lockFd_ >= 0) close(lockFd_);
}

void SingleInstance::NotifyFirst() const {
    if (first_ || lockFd_ < 0) return;
    if (const pid_t holder = ReadProcessId(lockFd_); holder > 0) kill(holder, kNotifySignal);
}

bool SingleInstance::TakeNotify() {
    // The flag is cleared, so several signals between two calls report as one request.
    if (!handlesNotify_ || gNotified == 0) return false;
    gNotified = 0;
    return true;
}

} // namespace Quilo
