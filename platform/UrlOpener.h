// UrlOpener: hands a web address to the desktop's own opener program ("xdg-open" unless
// told otherwise), started with an argument vector (never through a shell) and never
// waited for: Poll reaps it once it has ended. One launch at a time per opener.
//
// Failure: an address that is empty, starts with '-' (it would read as an option) or holds
// control characters is refused; so is a launch while another is still running. A program
// that cannot be started, or that ends with a non-zero status or a signal, is a failure.
// An opener destroyed while its program still runs leaves the program running.
#pragma once

#include <string>
#include <sys/types.h>

namespace Quilo {

class UrlOpener {
  public:
    enum class State { Idle, Running, Succeeded, Failed };

    // `program` is looked up on PATH unless it holds a slash.
    explicit UrlOpener(std::string program = "xdg-open");
    ~UrlOpener();
    UrlOpener(const UrlOpener&) = delete;
    UrlOpener& operator=(const UrlOpener&) = delete;

    // Starts the opener for `url`; false (and the state Failed) when it could not start.
    bool Start(const std::string& url);
    // The state, after reaping the program if it has ended (without waiting).
    State Poll();

  private:
    std::string program_;
    // The browser's opener is no process of ours: it leaves this unused.
    [[maybe_unused]] pid_t child_ = -1;
    State state_ = State::Idle;
};

// Whether `url` may be handed to an opener program.
bool IsOpenableUrl(const std::string& url);

} // namespace Quilo
