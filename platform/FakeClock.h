// FakeClock: a Clock whose time moves only when the owner advances it or when
// someone sleeps on it (a sleep advances the time by the slept amount at once).
// Used by tests and by tools that run the main loop faster than real time.
#pragma once

#include "platform/Clock.h"

#include <atomic>

namespace Quilo {

class FakeClock : public Clock {
  public:
    // Starts at `startTicks` milliseconds.
    explicit FakeClock(uint32_t startTicks = 1000) : ticks_(startTicks) {}

    uint32_t Ticks() override { return ticks_.load(); }
    void Sleep(uint32_t ms) override {
        sleptMs_ += ms;
        ticks_ += ms;
    }

    // Moves the time on by `ms` milliseconds without counting it as slept.
    void Advance(uint32_t ms) { ticks_ += ms; }
    // Total milliseconds slept on this clock.
    uint64_t SleptMs() const { return sleptMs_.load(); }

  private:
    std::atomic<uint32_t> ticks_;
    std::atomic<uint64_t> sleptMs_{0};
};

} // namespace Quilo
