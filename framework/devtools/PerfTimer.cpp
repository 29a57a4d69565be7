/*
 * Adds up the time spent and the number of calls for each phase; Scope objects feed Add. Results
 * turns these into rates over the wall time since construction and into a mean per call, with zero
 * counts and zero time giving 0.
 */
#include "framework/devtools/PerfTimer.h"

#include <cstdio>

namespace Quilo {

void PerfTimer::Add(Phase phase, Clock::duration spent) {
    // totals_ is indexed by the enum's value, so Phase's order must match totals_ and the names
    // below.
    Totals& totals = totals_[int(phase)];
    totals.spent += spent;
    ++totals.count;
}

std::string PerfTimer::Results() const {
    using Ms = std::chrono::duration<double, std::milli>;
    const double seconds = Ms(Clock::now() - start_).count() / 1000.0;
    char line[160];
    std::snprintf(line, sizeof line, "Measured for %.2f s\r\n\r\n", seconds);
    std::string text = line;
    // These are in Phase order.
    const char* const names[] = {"Update", "Draw", "Present"};
    for (int i = 0; i < 3; ++i) {
        const Totals& t = totals_[i];
        const double totalMs = Ms(t.spent).count();
        const double perSecond = seconds > 0 ? double(t.count) / seconds : 0.0;
        const double average = t.count > 0 ? totalMs / double(t.count) : 0.0;
        std::snprintf(line, sizeof line,
                      "%-8s %7ld calls, %6.1f per second, %8.3f ms each, %9.1f ms in all\r\n",
                      names[i], t.count, perSecond, average, totalMs);
        text += line;
    }
    return text;
}

} // namespace Quilo
