#include "framework/app/AccelerationChoice.h"

namespace Quilo {

bool NeedsCapabilityTest(std::optional<bool> stored, bool autoEnable) {
    return stored.has_value() || autoEnable;
}

StartAcceleration ChooseAccelerationAtStart(std::optional<bool> stored, bool testPassed) {
    StartAcceleration choice;
    // A stored choice wins unless the test now rules acceleration out; then the choice
    // goes, so that a later, better driver is tested afresh.
    choice.accelerate = stored ? *stored && testPassed : testPassed;
    choice.eraseStored = stored.has_value() && !testPassed;
    return choice;
}

ExitAcceleration ChooseAccelerationAtExit(bool switchedThisRun, std::optional<bool> stored,
                                          bool accelerationOn, bool recommended) {
    ExitAcceleration choice;
    if (!switchedThisRun) return choice;
    choice.askSwitchedOn = !stored.has_value() && accelerationOn && !recommended;
    if (!choice.askSwitchedOn) choice.store = accelerationOn;
    return choice;
}

} // namespace Quilo
