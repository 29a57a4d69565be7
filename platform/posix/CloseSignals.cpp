#include "platform/CloseSignals.h"

#include <cassert>
#include <csignal>
#include <iterator>

namespace Quilo {
namespace {

volatile std::sig_atomic_t gCloseRaised = 0;
bool gInstalled = false;
// SIGHUP comes when the terminal closes or the session ends: a request to close like any
// other, so the settings are saved.
constexpr int kCloseSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction gPrevious[std::size(kCloseSignals)]{};

extern "C" void OnCloseSignal(int) {
    gCloseRaised = 1;
}

} // namespace

CloseSignals::CloseSignals() {
    assert(!gInstalled && "only one CloseSignals object at a time");
    gInstalled = true;
    gCloseRaised = 0;
    struct sigaction action {};
    action.sa_handler = OnCloseSignal;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < std::size(kCloseSignals); ++i)
        sigaction(kCloseSignals[i], &action, &gPrevious[i]);
}

CloseSignals::~CloseSignals() {
    for (size_t i = 0; i < std::size(kCloseSignals); ++i)
        sigaction(kCloseSignals[i], &gPrevious[i], nullptr);
    gInstalled = false;
}

bool CloseSignals::Raised() {
    return gCloseRaised != 0;
}

void CloseSignals::Clear() {
    gCloseRaised = 0;
}

} // namespace Quilo
