#include "files/FileTime.h"

#include <algorithm>
#include <chrono>

namespace Quilo {

namespace {
using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;
using FileClock = std::filesystem::file_time_type::clock;
// Seconds from 1601-01-01 to 1970-01-01.
constexpr std::chrono::seconds kEpochOffset{11'644'473'600};

// Where the file clock's epoch lies from the Unix epoch. Each standard library puts it
// elsewhere (1970, 2174, 1601) and not every one converts it to the system clock
// (file_clock::to_sys), so it is read off both clocks once: both count real time, read back
// to back they differ by the epochs' distance give or take microseconds, and every
// library's epoch is a whole number of seconds from Unix's.
std::chrono::seconds FileClockEpochFromUnix() {
    static const std::chrono::seconds distance = [] {
        using std::chrono::microseconds;
        const auto file =
            std::chrono::duration_cast<microseconds>(FileClock::now().time_since_epoch());
        const auto system = std::chrono::duration_cast<microseconds>(
            std::chrono::system_clock::now().time_since_epoch());
        return std::chrono::round<std::chrono::seconds>(system - file);
    }();
    return distance;
}
} // namespace

uint64_t ToArchiveTime(std::filesystem::file_time_type time) {
    // In 100-ns ticks before adding: nanoseconds since 1601 overflow 64 bits.
    const Ticks sinceUnix = std::chrono::duration_cast<Ticks>(time.time_since_epoch()) +
                            Ticks(FileClockEpochFromUnix());
    const int64_t ticks = (sinceUnix + Ticks(kEpochOffset)).count();
    return ticks < 0 ? 0 : uint64_t(ticks);
}

std::filesystem::file_time_type FromArchiveTime(uint64_t archiveTime) {
    // The file clock counts 64-bit nanoseconds from its own epoch: clamp to 1970..2262,
    // which every such clock holds.
    constexpr int64_t kLimit = INT64_MAX / 100 - 1;
    const int64_t offset = Ticks(kEpochOffset).count();
    const int64_t ticks = archiveTime > uint64_t(INT64_MAX) ? INT64_MAX : int64_t(archiveTime);
    const Ticks sinceUnix{std::clamp<int64_t>(ticks - offset, 0, kLimit)};
    const Ticks sinceFileEpoch = sinceUnix - Ticks(FileClockEpochFromUnix());
    return std::filesystem::file_time_type(
        std::chrono::duration_cast<FileClock::duration>(sinceFileEpoch));
}

} // namespace Quilo
