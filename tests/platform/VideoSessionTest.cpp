// The end of a program's video session closes the display connection and with it every
// thread the graphics driver ran for it, so that none is left to end while the process
// exits (when a leak checker stops every thread to scan it).
#include "platform/VideoSession.h"

#include "../support/GpuWindow.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>

namespace Quilo {
namespace {

size_t ThreadCount() {
    const std::filesystem::directory_iterator tasks("/proc/self/task");
    return size_t(std::distance(begin(tasks), end(tasks)));
}

// A joined thread leaves the system's list a moment after its joiner goes on.
bool ThreadCountFallsTo(size_t count) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (ThreadCount() > count && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return ThreadCount() <= count;
}

TEST(VideoSession, ItsEndStopsTheGraphicsDriversThreads) {
    const size_t before = ThreadCount();
    std::optional<VideoSession> session(std::in_place);
    testing::GpuWindow gpu;
    if (!gpu.Open()) return;
    gpu.window.reset();
    if (ThreadCount() == before) GTEST_SKIP() << "this graphics driver runs no threads";
    session.reset();
    EXPECT_TRUE(ThreadCountFallsTo(before))
        << ThreadCount() << " threads run, " << before << " before the window";
}

} // namespace
} // namespace Quilo
