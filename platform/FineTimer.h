// FineTimer: while one lives, the system's timer ticks every millisecond, so that the main
// loop's sleeps of a few milliseconds wake on time. Windows ticks every 15.6 ms unless a
// program asks for 1 ms (timeBeginPeriod), which is given back when the object ends; the
// other systems' sleeps are that fine already and nothing is asked.
#pragma once

namespace Quilo {

class FineTimer {
  public:
    FineTimer();
    ~FineTimer();
    FineTimer(const FineTimer&) = delete;
    FineTimer& operator=(const FineTimer&) = delete;

    // Whether the timer ticks every millisecond while this lives (asked and granted, or so
    // without asking).
    bool Fine() const { return fine_; }

  private:
    bool asked_ = false;
    bool fine_ = false;
};

} // namespace Quilo
