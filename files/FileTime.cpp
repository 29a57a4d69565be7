#include "files/FileTime.h"

#include <algorithm>
#include <chrono>

namespace Quilo {

namespace {
using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;
// Seconds from 1601-01-01 to 1970-01-01.
constexpr std::chrono::seconds kEpochOffset{11'644'473'600};
} // namespace

uint64_t ToArchiveTime(std::filesystem::file_time_type time) {
    const auto sinceUnix = std::chrono::file_clock::to_sys(time).time_since_epoch();
    // In 100-ns ticks before adding: nanoseconds since 1601 overflow 64 bits.
    const int64_t ticks =
        (std::chrono::duration_cast<Ticks>(sinceUnix) + Ticks(kEpochOffset)).count();
    return ticks < 0 ? 0 : uint64_t(ticks);
}

std::filesystem::file_time_type FromArchiveTime(uint64_t archiveTime) {
    // The file clock counts 64-bit nanoseconds from its own epoch: clamp to 1970..2262,
    // which every such clock holds.
    constexpr int64_t kLimit = INT64_MAX / 100 - 1;
    const int64_t offset = Ticks(kEpochOffset).count();
    const int64_t ticks = archiveTime > uint64_t(INT64_MAX) ? INT64_MAX : int64_t(archiveTime);
    const Ticks sinceUnix{std::clamp<int64_t>(ticks - offset, 0, kLimit)};
    const std::chrono::sys_time<std::chrono::nanoseconds> sys{sinceUnix};
    return std::chrono::file_clock::from_sys(sys);
}

} // namespace Quilo
