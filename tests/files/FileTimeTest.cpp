// Archive times against the file system's clock: the same instant both ways, whatever epoch
// the standard library's file clock counts from, and the ends of the range held.
#include "files/FileTime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

namespace Quilo {
namespace {

// 1970-01-01 in archive time: 100-ns ticks since 1601-01-01.
constexpr uint64_t kUnixEpoch = 116'444'736'000'000'000;
constexpr uint64_t kTicksPerSecond = 10'000'000;

TEST(FileTime, ArchiveTimesComeBackUnchanged) {
    const uint64_t times[] = {
        kUnixEpoch,
        kUnixEpoch + 1,
        126'444'736'000'000'000, // 2001-09-09
        kUnixEpoch + 1'700'000'000 * kTicksPerSecond + 1'234'567,
        kUnixEpoch + 4'000'000'000 * kTicksPerSecond, // 2096, past 32-bit seconds
    };
    for (const uint64_t time : times)
        EXPECT_EQ(ToArchiveTime(FromArchiveTime(time)), time) << time;
}

TEST(FileTime, TimesOutsideTheRangeBecomeItsNearestEnd) {
    EXPECT_EQ(ToArchiveTime(FromArchiveTime(0)), kUnixEpoch);
    EXPECT_EQ(ToArchiveTime(FromArchiveTime(kUnixEpoch - 1)), kUnixEpoch);
    const uint64_t last = ToArchiveTime(FromArchiveTime(UINT64_MAX));
    EXPECT_EQ(ToArchiveTime(FromArchiveTime(last)), last);
    // 2262, where 64-bit nanoseconds since 1970 end.
    EXPECT_NEAR(double(last - kUnixEpoch) / kTicksPerSecond / 86400 / 365.2425, 292.3, 0.1);
}

TEST(FileTime, TheFileClocksNowIsTheSystemClocksNow) {
    const auto systemSinceUnix = std::chrono::duration_cast<std::chrono::seconds>(
        std::chrono::system_clock::now().time_since_epoch());
    const uint64_t now = ToArchiveTime(std::filesystem::file_time_type::clock::now());
    const int64_t fileSinceUnix = int64_t((now - kUnixEpoch) / kTicksPerSecond);
    EXPECT_NEAR(double(fileSinceUnix), double(systemSinceUnix.count()), 2.0);
}

} // namespace
} // namespace Quilo
