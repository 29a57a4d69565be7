// AccelerationChoice: the rules that decide the 3-D acceleration switch from the player's
// stored choice (the setting "Is3D") and the capability test, at start-up and at exit.
// Plain functions of their inputs; the application reads and writes the settings and
// asks the questions.
#pragma once

#include <optional>

namespace Quilo {

// stored: "Is3D" when the settings hold it. With neither a stored choice nor the
// automatic enabling the capability test is not run and acceleration stays off.
bool NeedsCapabilityTest(std::optional<bool> stored, bool autoEnable);

struct StartAcceleration {
    bool accelerate = false; // the switch to set
    bool eraseStored = false;
};

// After the capability test (see NeedsCapabilityTest).
StartAcceleration ChooseAccelerationAtStart(std::optional<bool> stored, bool testPassed);

// What to do at exit about the first question ("switched on during this session").
struct ExitAcceleration {
    bool askSwitchedOn = false;
    // Without the question: the value to store as "Is3D", if any.
    std::optional<bool> store;
};

ExitAcceleration ChooseAccelerationAtExit(bool switchedThisRun, std::optional<bool> stored,
                                          bool accelerationOn, bool recommended);

} // namespace Quilo
