/*
 * Gives the process one SteadyClock whose ticks count milliseconds since its first use and whose
 * sleep blocks the calling thread.
 */
#include "platform/Clock.h"
#include "platform/ThreadSleep.h"

#include <chrono>

namespace Quilo {
namespace {

class SteadyClock : public Clock {
  public:
    uint32_t Ticks() override {
        const auto sinceStart = std::chrono::steady_clock::now() - start_;
        // Truncation to 32 bits is where the ticks wrap.
        return uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count());
    }
    void Sleep(uint32_t ms) override { SleepThisThread(ms); }

  private:
    const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

} // namespace

Clock& SystemClock() {
    static SteadyClock clock;
    return clock;
}

} // namespace Quilo
