// SingleInstance: at most one running copy of a program per user. The first copy holds an
// exclusive lock on "<runtime folder>/<name>.lock" for as long as the object lives, and
// listens on the Unix socket "<runtime folder>/<name>.sock" beside it; a later copy finds
// the lock taken and can ask the holder to come forward by sending it a datagram there.
// The holder notices that by polling. Nothing is ever signalled by a process id, so a
// planted lock file can reach no other process.
//
// The runtime folder is $XDG_RUNTIME_DIR, else "zubbos-<uid>" in the temporary folder
// ($TMPDIR or /tmp), made with mode 0700; it is used only when it is a real folder owned by
// this user and writable by nobody else, and the lock file is opened without following a
// symbolic link. When the lock cannot be made safely, every copy counts as the first: a
// full or read-only disk must not keep the program from starting.
#pragma once

#include <string>

namespace Quilo {

class SingleInstance {
  public:
    explicit SingleInstance(const std::string& name);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    bool IsFirst() const { return first_; }
    // From a later copy: asks the first one to come forward; false when the request could
    // not be sent (nobody listening).
    bool NotifyFirst() const;
    // In the first copy: true once a later copy asked since the last call.
    bool TakeNotify();

  private:
    int lockFd_ = -1;
    int socketFd_ = -1;
    std::string socketPath_;
    bool first_ = true;
};

} // namespace Quilo
