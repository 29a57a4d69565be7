// Clock: the millisecond tick and the sleep the main loop paces itself with.
// The application borrows a Clock; the process-wide SystemClock() runs on the OS's
// steady clock, and tests hand in a FakeClock (platform/FakeClock.h) whose time only
// moves when told to. Ticks wrap after about 49 days; callers subtract ticks as
// unsigned values so that the wrap does no harm.
#pragma once

#include <cstdint>

namespace Quilo {

class Clock {
  public:
    virtual ~Clock() = default;
    // Milliseconds since an arbitrary fixed point.
    virtual uint32_t Ticks() = 0;
    // Blocks the calling thread for about `ms` milliseconds.
    virtual void Sleep(uint32_t ms) = 0;
};

// The real clock, shared by the whole process (thread-safe, stateless).
Clock& SystemClock();

} // namespace Quilo
