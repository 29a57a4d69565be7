#include "framework/app/PresentPacer.h"

namespace Quilo {

bool PresentPacer::MayPresent(uint32_t now, int refreshRate) {
    if (MillisecondsUntilDue(now, refreshRate) == 0 || !presentedOnce_) return true;
    pending_ = true;
    return false;
}

void PresentPacer::Presented(uint32_t now) {
    presentedOnce_ = true;
    pending_ = false;
    lastPresent_ = now;
}

uint32_t PresentPacer::MillisecondsUntilDue(uint32_t now, int refreshRate) const {
    if (!presentedOnce_) return 0;
    const uint32_t since = now - lastPresent_;
    const uint32_t period = PeriodMs(refreshRate);
    // A clock that went backwards (since wrapped past half the range) counts as due.
    if (since >= period || int32_t(since) < 0) return 0;
    return period - since;
}

void PresentPacer::Forget() {
    presentedOnce_ = false;
    pending_ = false;
}

} // namespace Quilo
