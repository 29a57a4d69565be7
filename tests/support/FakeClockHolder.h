// FakeClockHolder: a fake clock as a base class, so that an application under test can
// hand it to the application base, which reads the clock in its constructor. List it
// before the application base among the base classes.
#pragma once

#include "platform/FakeClock.h"

namespace Quilo::testing {

struct FakeClockHolder {
    FakeClock clock;
};

} // namespace Quilo::testing
