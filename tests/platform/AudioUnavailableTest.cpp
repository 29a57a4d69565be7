// Without an audio device the mixer is asked for twice (effects, then music): the
// failure is reported once, in one line, and the device is not tried again. A program
// of its own: the mixer remembers the failure for the rest of the process.
#include "platform/AudioMixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace Quilo {
namespace {

TEST(AudioUnavailable, IsReportedOnceInOneLine) {
    ASSERT_EQ(::setenv("SDL_AUDIODRIVER", "no-such-driver", 1), 0);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(AudioMixer::AcquireShared(), nullptr);
    EXPECT_EQ(AudioMixer::AcquireShared(), nullptr);
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_EQ(log.rfind("No sound: ", 0), 0u) << log;
}

} // namespace
} // namespace Quilo
