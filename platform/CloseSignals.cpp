/*
 * While the object lives, SIGINT and SIGTERM run a handler that only sets a flag. The constructor
 * saves the previous actions in file-level globals and the destructor puts them back, so one
 * object must end before the next is made.
 */
#include "platform/CloseSignals.h"

#include <cassert>
#include <csignal>

namespace Quilo {
namespace {

volatile std::sig_atomic_t gCloseRaised = 0;
bool gInstalled = false;
struct sigaction gPreviousInt {};
struct sigaction gPreviousTerm {};

extern "C" void OnCloseSignal(int) {
    gCloseRaised = 1;
}

} // namespace

CloseSignals::CloseSignals() {
    assert(!gInstalled && "only one CloseSignals object at a time");
    gInstalled = true;
    // Drops a flag left raised by an earlier object.
    gCloseRaised = 0;
    struct sigaction action {};
    action.sa_handler = OnCloseSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &gPreviousInt);
    sigaction(SIGTERM, &action, &gPreviousTerm);
}

CloseSignals::~CloseSignals() {
    sigaction(SIGINT, &gPreviousInt, nullptr);
    sigaction(SIGTERM, &gPreviousTerm, nullptr);
    gInstalled = false;
}

bool CloseSignals::Raised() {
    return gCloseRaised != 0;
}

void CloseSignals::Clear() {
    gCloseRaised = 0;
}

} // namespace Quilo
