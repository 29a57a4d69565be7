/*
 * Asks the system for 1 ms timer resolution while alive, releasing it only if granted.
 */
#include "platform/FineTimer.h"

#include <windows.h>

#include <timeapi.h>

namespace Quilo {

FineTimer::FineTimer() {
    asked_ = timeBeginPeriod(1) == TIMERR_NOERROR;
    fine_ = asked_;
}

FineTimer::~FineTimer() {
    if (asked_) timeEndPeriod(1);
}

} // namespace Quilo
