/*
 * Tests the 3D capability check. It covers whether an adapter counts as supported, judged from
 * optional block and allow list files and then from its kind. It also covers how an adapter's
 * identity hash and name are formed. On a machine with an X display and an OpenGL renderer, it
 * runs RunCapability3DTest for real. List files are written by relative name while a ScratchFolder
 * exists, and "." is the folder passed for reading them.
 */
#include "graphics/Capability3DTest.h"

#include "platform/GpuDevice.h"
#include "platform/Window.h"

#include "../support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace Quilo {
namespace {

using testing::ScratchFolder;

// GpuIdentity fields as used here: renderer first, device third, then a flag.
const GpuIdentity kLlvmpipe{"opengl", "Mesa", "llvmpipe (LLVM 15.0.6, 256 bits)", true};
const GpuIdentity kCard{"opengl", "NVIDIA Corporation", "NVIDIA GeForce GTX 1060/PCIe/SSE2", true};
const GpuIdentity kSoftwareRenderer{"software", "", "", false};

// From these cases: with no lists, software rasterisers and the software renderer fail and a real
// card passes. A list line is trimmed, skips comments and matches part of the adapter's names
// regardless of case. An allow list that does not match rejects the adapter, and a block match
// wins over an allow match.
TEST(Capability3DTest, AdaptersAreJudgedByTheListsFirstThenByTheirKind) {
    const struct {
        const char* blockList; // nullptr: no "vhwb.dat"
        const char* allowList; // nullptr: no "vhw.dat"
        GpuIdentity adapter;
        bool supported;
    } cases[] = {
        {nullptr, nullptr, kLlvmpipe, false},
        {nullptr, nullptr, {"opengl", "Mesa", "softpipe", true}, false},
        {nullptr, nullptr, kSoftwareRenderer, false},
        {nullptr, nullptr, kCard, true},
        {nullptr, "# ours\n\n  LLVMPIPE  \r\n", kLlvmpipe, true},
        {nullptr, "radeon\n", kCard, false},
        {"geforce gtx\n", nullptr, kCard, false},
        {"geforce gtx\n", "nvidia\n", kCard, false},
        {"radeon\n", "nvidia\n", kCard, true},
        {"", "", kCard, false}, // an empty allow list allows nothing
    };
    for (const auto& c : cases) {
        ScratchFolder folder;
        // A list file is written only when the case has one, so a null entry means the file is
        // absent.
        if (c.blockList) std::ofstream("vhwb.dat") << c.blockList;
        if (c.allowList) std::ofstream("vhw.dat") << c.allowList;
        EXPECT_EQ(IsSupportedAdapter(c.adapter, "."), c.supported)
            << c.adapter.device << " block " << (c.blockList ? c.blockList : "-") << " allow "
            << (c.allowList ? c.allowList : "-");
    }
}

TEST(Capability3DTest, AdapterIdentityIsAStableHashOfAllThreeNames) {
    EXPECT_EQ(AdapterIdentity(kLlvmpipe), AdapterIdentity(kLlvmpipe));
    // The identity is always 16 characters.
    EXPECT_EQ(AdapterIdentity(kLlvmpipe).size(), 16u);
    EXPECT_NE(AdapterIdentity(kLlvmpipe), AdapterIdentity(kCard));
    // The same characters split otherwise are another adapter.
    EXPECT_NE(AdapterIdentity({"opengl", "Mesa", "llvmpipe", true}),
              AdapterIdentity({"opengl", "Mesallvm", "pipe", true}));
    // The software renderer is named by its renderer string; other adapters are named by their
    // device.
    EXPECT_EQ(AdapterName(kSoftwareRenderer), "software");
    EXPECT_EQ(AdapterName(kLlvmpipe), kLlvmpipe.device);
}

// The test on this machine's real device: an X display with SDL's OpenGL renderer.
class Capability3DOnDevice : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no X display";
        // SDL is pointed at its X11 video driver before the window is created.
        setenv("SDL_VIDEODRIVER", "x11", 1);
        std::string error;
        window = Window::Create("Capability test", 64, 48, {}, error);
        if (!window) GTEST_SKIP() << error;
        identity = window->Device().Identity();
        // rfind at position 0 is a prefix test, so the renderer string must start with "opengl".
        if (identity.renderer.rfind("opengl", 0) != 0) GTEST_SKIP() << identity.renderer;
    }

    std::unique_ptr<Window> window;
    GpuIdentity identity;
};

TEST_F(Capability3DOnDevice, ASoftwareRasteriserIsAnUnsupportedCard) {
    ScratchFolder folder;
    // The check runs before the device test, so on other devices only the assertions are skipped.
    const Test3DResult result = RunCapability3DTest(window->Device(), 1024, 768, {});
    if (identity.device.find("llvmpipe") == std::string::npos)
        GTEST_SKIP() << "not on llvmpipe: " << identity.device;
    EXPECT_FALSE(result.passed);
    EXPECT_EQ(result.failureReason, "Unsupported video card: " + identity.device);
}

TEST_F(Capability3DOnDevice, RenderingTestsDrawReadBackAndMatchTheSoftwarePath) {
    // Listed as allowed, the adapter goes through the texture and rendering tests.
    ScratchFolder folder;
    // A line with the device's own name makes the allow list match it, even for a software
    // rasteriser.
    std::ofstream("vhw.dat") << identity.device << "\n";
    const Test3DResult result = RunCapability3DTest(window->Device(), 1024, 768, {});
    EXPECT_TRUE(result.passed) << result.failureReason << " / " << window->Device().LastError();
    EXPECT_TRUE(result.failureReason.empty());
}

} // namespace
} // namespace Quilo
