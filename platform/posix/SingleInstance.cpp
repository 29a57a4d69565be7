#include "platform/SingleInstance.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace Quilo {
namespace {

// A folder we may keep the lock in: a real folder (not a link to one) of this user that
// nobody else can write into.
bool IsPrivateFolder(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::getuid() && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// The per-user runtime folder, or "" when there is no safe one.
std::string RuntimeFolder() {
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime == '/')
        return IsPrivateFolder(runtime) ? runtime : "";
    const char* temporary = std::getenv("TMPDIR");
    const std::string folder = std::string(temporary && *temporary == '/' ? temporary : "/tmp") +
                               "/zubbos-" + std::to_string(::getuid());
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return "";
    return IsPrivateFolder(folder) ? folder : "";
}

std::string FileName(const std::string& name) {
    std::string fileName;
    for (const char ch : name)
        fileName += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return fileName;
}

bool SocketAddress(const std::string& path, sockaddr_un& address) {
    address = {};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

} // namespace

SingleInstance::SingleInstance(const std::string& name) {
    const std::string folder = RuntimeFolder();
    if (folder.empty()) return;
    const std::string base = folder + "/" + FileName(name);
    lockFd_ = ::open((base + ".lock").c_str(),
                     O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
    if (lockFd_ < 0) return;
    struct stat info {};
    if (::fstat(lockFd_, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::getuid()) {
        ::close(lockFd_);
        lockFd_ = -1;
        return;
    }
    socketPath_ = base + ".sock";
    if (::flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
        first_ = errno != EWOULDBLOCK;
        return;
    }
    // We hold the lock, so a socket left there belongs to an earlier run that has ended.
    sockaddr_un address;
    if (!SocketAddress(socketPath_, address)) return;
    ::unlink(socketPath_.c_str());
    socketFd_ = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (socketFd_ >= 0 &&
        ::bind(socketFd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(socketFd_);
        socketFd_ = -1;
    }
}

SingleInstance::~SingleInstance() {
    if (socketFd_ >= 0) {
        ::close(socketFd_);
        ::unlink(socketPath_.c_str());
    }
    // Closing the file releases the lock; the file stays for the next run.
    if (lockFd_ >= 0) ::close(lockFd_);
}

bool SingleInstance::NotifyFirst() const {
    if (first_ || lockFd_ < 0) return false;
    sockaddr_un address;
    if (!SocketAddress(socketPath_, address)) return false;
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const char request = 'N';
    // A full queue means the first copy has requests it has not read yet: it comes forward.
    const ssize_t sent = ::sendto(fd, &request, 1, MSG_NOSIGNAL,
                                  reinterpret_cast<const sockaddr*>(&address), sizeof address);
    const bool delivered = sent == 1 || errno == EAGAIN;
    ::close(fd);
    return delivered;
}

bool SingleInstance::TakeNotify() {
    if (socketFd_ < 0) return false;
    bool asked = false;
    char request = 0;
    while (::recv(socketFd_, &request, 1, 0) >= 0)
        asked = true;
    return asked;
}

} // namespace Quilo
