// A frame of real play drawn through the 3-D device matches the software frame: the
// board of level 1, run for a few seconds of updates in two sessions that differ only
// in where they draw.
#include "game/play/PlaySession.h"
#include "graphics/DDImage.h"
#include "graphics/GpuDrawer.h"

#include "../support/GpuWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <vector>

namespace {

using Quilo::DDImage;
using Quilo::GpuDrawer;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
// Creatures walking, the countdown and the panel's text on screen by then.
constexpr int kTicks = 400;
// As in the scene tests (tests/graphics/GpuDrawerTest.cpp): the device rounds its blends,
// the software truncates them, which differs by up to three levels per channel.
constexpr int kTolerance = 3;

std::vector<uint32_t> PlayFrame(Quilo::MemoryImage* frame) {
    PlaySessionOptions options;
    options.level = 1;
    options.frame = frame;
    PlaySession session(options);
    for (int tick = 0; tick < kTicks && session.Playing(); ++tick)
        session.Tick({});
    EXPECT_TRUE(session.Playing());
    const uint32_t* pixels = session.Frame().GetPixels();
    return {pixels, pixels + size_t(kWidth) * kHeight};
}

TEST(GpuPlayFrame, Level1InPlayMatchesTheSoftwareFrame) {
    Quilo::testing::GpuWindow gpu;
    if (!gpu.Open()) return;
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(std::filesystem::path(ZUBBOS_DATA_DIR).parent_path());

    const std::vector<uint32_t> software = PlayFrame(nullptr);
    std::string error;
    const std::unique_ptr<GpuDrawer> drawer =
        GpuDrawer::Create(gpu.Device(), kWidth, kHeight, error);
    ASSERT_NE(drawer, nullptr) << error;
    std::vector<uint32_t> device;
    {
        DDImage screen;
        screen.Create(kWidth, kHeight);
        screen.SetSurfaceMode(false, false);
        screen.SetDrawer(drawer.get());
        device = PlayFrame(&screen);
    }
    std::filesystem::current_path(previous);
    ASSERT_FALSE(drawer->Failed()) << drawer->LastError();

    // A real picture, not an empty one that would match anything.
    EXPECT_GT(std::set<uint32_t>(software.begin(), software.end()).size(), 200u);
    int worst = 0;
    size_t worstAt = 0;
    for (size_t i = 0; i < software.size(); ++i)
        for (int shift : {0, 8, 16}) {
            const int d =
                std::abs(int((software[i] >> shift) & 0xFF) - int((device[i] >> shift) & 0xFF));
            if (d > worst) {
                worst = d;
                worstAt = i;
            }
        }
    EXPECT_LE(worst, kTolerance) << "at (" << worstAt % kWidth << ", " << worstAt / kWidth
                                 << "): software " << std::hex << software[worstAt] << ", device "
                                 << device[worstAt];
}

} // namespace
