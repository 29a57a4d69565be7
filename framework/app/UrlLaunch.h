// UrlLaunch: the application's web-address launches. At most one launch is pending (its
// outcome not yet known); the opener programs of earlier launches are kept until they
// end, so that each is reaped. Check tells what the pending launch came to: failed when
// its opener could not start or ended badly; opened once the game has been inactive for
// a while after the launch (the browser took the front); after a longer while still
// active, opened if the opener reported success and failed otherwise. The application
// also counts losing activation while a launch is pending as opened.
#pragma once

#include "platform/UrlOpener.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Quilo {

class UrlLaunch {
  public:
    enum class Outcome { Unknown, Opened, Failed };

    // Milliseconds after the launch at which Check decides while inactive and active.
    static constexpr uint32_t kOpenedWhileInactiveMs = 8000;
    static constexpr uint32_t kDecidedWhileActiveMs = 12000;

    // Makes `url` the pending launch and starts `program` on it; false when it could not
    // start (the launch is then still pending, for Check to report as failed).
    bool Start(const std::string& program, const std::string& url, bool shutdownAfter,
               uint32_t tick);
    bool IsPending() const { return pending_; }
    const std::string& Url() const { return url_; }
    bool ShutdownAfter() const { return shutdownAfter_; }
    void EndPending() { pending_ = false; }
    // Reaps ended openers and judges the pending launch at `now`.
    Outcome Check(uint32_t now, bool active);

  private:
    // Openers still running, and the pending launch's among them (null once it ended).
    std::vector<std::unique_ptr<UrlOpener>> openers_;
    UrlOpener* pendingOpener_ = nullptr;
    std::string url_;
    bool pending_ = false;
    bool shutdownAfter_ = false;
    uint32_t launchTick_ = 0;
    UrlOpener::State pendingState_ = UrlOpener::State::Idle;
};

} // namespace Quilo
