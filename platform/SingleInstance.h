// SingleInstance: at most one running copy of a program per user. The first copy holds an
// exclusive lock on "<runtime folder>/<name>.lock" (with its process id written in it) for
// as long as the object lives; the runtime folder is $XDG_RUNTIME_DIR, else the temporary
// folder. A later copy finds the lock taken and can ask the holder to come forward; the
// holder notices that by polling. When the lock file cannot be made at all, every copy
// counts as the first: a full or read-only disk must not keep the program from starting.
// One first copy per process (asserted).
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
    // From a later copy: asks the first one to come forward.
    void NotifyFirst() const;
    // In the first copy: true once a later copy asked since the last call.
    bool TakeNotify();

  private:
    int lockFd_ = -1;
    bool first_ = true;
    bool handlesNotify_ = false;
};

} // namespace Quilo
