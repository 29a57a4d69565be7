// ScreenSaverLog: the run-time error log "ScrError.txt" of a program running as a
// screensaver, where nobody can answer a message box. Each line is "text HH:MM:SS tick".
// The first line of a run replaces the file's old contents; every line rewrites the file
// atomically, so a crash never leaves half a log. Only the newest kMaxLines lines of a run
// are kept. A file that cannot be written is reported on standard error and otherwise
// ignored.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

namespace Quilo {

class ScreenSaverLog {
  public:
    static constexpr size_t kMaxLines = 100;

    // `folder` ends in a slash or is empty (the working folder).
    explicit ScreenSaverLog(std::string folder) : path_(std::move(folder) + "ScrError.txt") {}

    // `timeOfDay` is "HH:MM:SS"; returns false when the file could not be written.
    bool Append(const std::string& text, const std::string& timeOfDay, uint32_t tick);
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
    std::deque<std::string> lines_;
};

// The local time of day as "HH:MM:SS".
std::string LocalTimeOfDay();

} // namespace Quilo
