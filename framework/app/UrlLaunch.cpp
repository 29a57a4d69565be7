// UrlLaunch, and the application's OpenUrl, OnUrlOpened and OnUrlOpenFailed.
#include "framework/app/UrlLaunch.h"

#include "framework/app/ZurerEzaBase.h"

#include <algorithm>

namespace Quilo {

// The launch is marked pending before the opener is tried, so a program that cannot start still
// leaves a pending launch for Check to report.
bool UrlLaunch::Start(const std::string& program, const std::string& url, bool shutdownAfter,
                      uint32_t tick) {
    url_ = url;
    shutdownAfter_ = shutdownAfter;
    launchTick_ = tick;
    pending_ = true;
    auto opener = std::make_unique<UrlOpener>(program);
    const bool started = opener->Start(url);
    // The state is read here, before a failed opener is dropped at return, so Check keeps judging
    // a launch whose opener never started by this state.
    pendingState_ = opener->Poll();
    // Only a started opener is kept and watched; a failed one is destroyed when this returns.
    pendingOpener_ = started ? opener.get() : nullptr;
    if (started) openers_.push_back(std::move(opener));
    return started;
}

UrlLaunch::Outcome UrlLaunch::Check(uint32_t now, bool active) {
    // Polled before the reaping below, which nulls pendingOpener_ once its program ended;
    // otherwise its final success or failure would be lost.
    if (pendingOpener_) pendingState_ = pendingOpener_->Poll();
    std::erase_if(openers_, [this](const std::unique_ptr<UrlOpener>& opener) {
        if (opener->Poll() == UrlOpener::State::Running) return false;
        if (opener.get() == pendingOpener_) pendingOpener_ = nullptr;
        return true;
    });
    if (!pending_) return Outcome::Unknown;
    if (pendingState_ == UrlOpener::State::Failed) return Outcome::Failed;
    // Unsigned subtraction stays right across a tick wrap: launched at 4294967000, now 704, gives
    // 1000.
    const uint32_t sinceLaunch = now - launchTick_;
    // Launched at 1000 and inactive at 9001: 8001 > 8000, so opened.
    if (!active && sinceLaunch > kOpenedWhileInactiveMs) return Outcome::Opened;
    if (active && sinceLaunch > kDecidedWhileActiveMs) {
        // The browser may have opened a tab behind the game: the opener's word counts.
        return pendingState_ == UrlOpener::State::Succeeded ? Outcome::Opened : Outcome::Failed;
    }
    return Outcome::Unknown;
}

bool ZurerEzaBase::OpenUrl(const std::string& url, bool shutdownAfter) {
    if (!urlLaunch_) urlLaunch_ = std::make_unique<UrlLaunch>();
    // Asking again for the address already pending starts no second opener.
    if (urlLaunch_->IsPending() && urlLaunch_->Url() == url) return true;
    if (!urlLaunch_->Start(urlOpenerProgram, url, shutdownAfter, clock_.Ticks())) {
        OnUrlOpenFailed(url);
        return false;
    }
    return true;
}

void ZurerEzaBase::OnUrlOpened(const std::string&) {
    if (!urlLaunch_) return;
    urlLaunch_->EndPending();
    if (urlLaunch_->ShutdownAfter()) Shutdown();
}

void ZurerEzaBase::OnUrlOpenFailed(const std::string&) {
    if (urlLaunch_) urlLaunch_->EndPending();
}

bool ZurerEzaBase::IsUrlLaunchPending() const {
    return urlLaunch_ && urlLaunch_->IsPending();
}

void ZurerEzaBase::CheckUrlLaunch(bool lostActivation) {
    if (!urlLaunch_) return;
    UrlLaunch::Outcome outcome = urlLaunch_->Check(clock_.Ticks(), active_);
    // Losing activation counts only while the launch is still pending and Check left it undecided.
    if (outcome == UrlLaunch::Outcome::Unknown && lostActivation && urlLaunch_->IsPending())
        outcome = UrlLaunch::Outcome::Opened;
    // Copied before the callbacks, which end the pending launch and may shut the application down.
    const std::string url = urlLaunch_->Url();
    if (outcome == UrlLaunch::Outcome::Opened) OnUrlOpened(url);
    if (outcome == UrlLaunch::Outcome::Failed) OnUrlOpenFailed(url);
}

} // namespace Quilo
