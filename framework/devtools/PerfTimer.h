// PerfTimer: the developer's performance measurement (F2 after Ctrl+Alt+D): the time spent
// in updates, in drawing the widgets and in presenting frames, from F2 to F2, written as
// the text of the "Perf Results" box. Times come from a steady high-resolution clock.
#pragma once

#include <chrono>
#include <string>

namespace Quilo {

class PerfTimer {
  public:
    enum class Phase { Update, Draw, Present };
    using Clock = std::chrono::steady_clock;

    PerfTimer() : start_(Clock::now()) {}

    void Add(Phase phase, Clock::duration spent);
    // The results up to now, one phase a line.
    std::string Results() const;

    // Adds the time from its construction to its end to one phase of `timer` (if any).
    class Scope {
      public:
        Scope(PerfTimer* timer, Phase phase)
            : timer_(timer), phase_(phase), begin_(timer ? Clock::now() : Clock::time_point()) {}
        ~Scope() {
            if (timer_) timer_->Add(phase_, Clock::now() - begin_);
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        PerfTimer* timer_;
        Phase phase_;
        Clock::time_point begin_;
    };

  private:
    struct Totals {
        Clock::duration spent{};
        long count = 0;
    };
    Clock::time_point start_;
    Totals totals_[3];
};

} // namespace Quilo
