/*
 * Keeps a run's log lines in memory and rewrites the whole file from them on every Append.
 */
#include "framework/app/ScreenSaverLog.h"

#include "files/AtomicFile.h"

#include <cstdio>
#include <ctime>

namespace Quilo {

bool ScreenSaverLog::Append(const std::string& text, const std::string& timeOfDay, uint32_t tick) {
    lines_.push_back(text + " " + timeOfDay + " " + std::to_string(tick) + "\n");
    // The 101st line drops the first.
    if (lines_.size() > kMaxLines) lines_.pop_front();
    AtomicFile file(path_);
    if (file.Stream()) {
        for (const std::string& line : lines_)
            std::fputs(line.c_str(), file.Stream());
    }
    // A stream that never opened and a failed commit print the same message.
    if (file.Stream() && file.Commit()) return true;
    std::fprintf(stderr, "Cannot write %s\n", path_.c_str());
    return false;
}

std::string LocalTimeOfDay() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's struct. Sixteen bytes hold "HH:MM:SS" and its terminator.
    localtime_r(&now, &local);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

} // namespace Quilo
