// The application's acceleration switch on a real X display with SDL's OpenGL renderer:
// chosen at start-up from "Is3D" and the (cached) capability test, switched at run time,
// and drawing and presenting through the device once on.
#include "framework/app/ZurerEzaBase.h"
#include "graphics/Capability3DTest.h"
#include "graphics/DDInterface.h"
#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"

#include "../../support/GpuWindow.h"
#include "../../support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace Quilo {
namespace {

constexpr const char* kKey = "Tolbrek\\AccelerationTest";

class AcceleratedApp : public ZurerEzaBase {
  public:
    explicit AcceleratedApp(bool autoEnable) {
        title = "Acceleration Test - v1.0";
        registryKey = kKey;
        width = 160;
        height = 120;
        singleInstance = false;
        autoEnable3D = autoEnable;
    }
    void ReadCommandLine() override {}
};

// The outcome of the capability test as the cache keeps it for this machine's adapter, so
// that the test can pretend that a software rasteriser passed.
void CacheTest3D(SettingsStore& store, const std::string& adapter, bool passed,
                 const std::string& warning = "") {
    store.WriteInt("Test3D\\Version", 2);
    store.WriteInt("Test3D\\MinVidMemory", 6);
    store.WriteInt("Test3D\\RecVidMemory", 14);
    store.WriteString("Test3D\\DisplayGUID", adapter);
    store.WriteString("Test3D\\FailureReason", passed ? "" : "Unsupported video card: test");
    store.WriteString("Test3D\\Warning", warning);
}

class AppAcceleration : public ::testing::Test {
  protected:
    void SetUp() override {
        // The settings file and the one-copy lock go to the test's own folder.
        setenv("XDG_CONFIG_HOME", folder.Root().c_str(), 1);
        setenv("XDG_DATA_HOME", folder.Root().c_str(), 1);
        setenv("XDG_RUNTIME_DIR", folder.Root().c_str(), 1);
        if (!gpu.Open()) return;
        adapter = AdapterIdentity(gpu.Device().Identity());
        gpu.window.reset();
    }
    testing::ScratchFolder folder;
    testing::GpuWindow gpu;
    std::string adapter;
};

TEST_F(AppAcceleration, TheSwitchFollowsTheCapabilityTestAndTheStoredChoice) {
    const struct {
        std::optional<bool> is3D;
        bool autoEnable;
        bool testPassed;
        bool accelerated;
        bool keepsIs3D;
    } cases[] = {
        {std::nullopt, true, true, true, false}, // switched on by itself
        {std::nullopt, true, false, false, false},
        {std::nullopt, false, true, false, false},
        {false, true, true, false, true}, // the player's choice wins
        {true, false, true, true, true},
        {true, true, false, false, false}, // ruled out: the choice is dropped
    };
    for (const auto& c : cases) {
        const std::string name =
            std::string("Is3D ") + (c.is3D ? (*c.is3D ? "on" : "off") : "none") + ", auto " +
            (c.autoEnable ? "on" : "off") + ", test " + (c.testPassed ? "passed" : "failed");
        SettingsStore store(SettingsStore::DefaultPathFor(kKey));
        CacheTest3D(store, adapter, c.testPassed);
        if (c.is3D) store.WriteBool("Is3D", *c.is3D);
        ASSERT_TRUE(store.Flush());
        AcceleratedApp app(c.autoEnable);
        ::testing::internal::CaptureStderr();
        app.Init();
        ::testing::internal::GetCapturedStderr();
        ASSERT_NE(app.GetDisplay(), nullptr) << name;
        EXPECT_EQ(app.GetDisplay()->IsAccelerated(), c.accelerated) << name;
        EXPECT_EQ(app.Settings().ReadBool("Is3D").has_value(), c.keepsIs3D) << name;
    }
}

TEST_F(AppAcceleration, VideoStatsRecommendOnlyATestPassedWithoutWarning) {
    if (adapter.empty()) return;
    const struct {
        bool passed;
        const char* warning;
        const char* verdict;
    } cases[] = {
        {true, "", "Recommended"},
        {true, "Low video memory.", "Supported"},
        {false, "", "Unsupported"},
    };
    for (const auto& c : cases) {
        SettingsStore store(SettingsStore::DefaultPathFor(kKey));
        CacheTest3D(store, adapter, c.passed, c.warning);
        ASSERT_TRUE(store.Flush());
        AcceleratedApp app(false);
        ::testing::internal::CaptureStderr();
        app.Init();
        ::testing::internal::GetCapturedStderr();
        const std::string stats = app.VideoStatsText();
        EXPECT_NE(stats.find(std::string("(3D is ") + c.verdict + " on this system)"),
                  std::string::npos)
            << stats;
        // The program's own use (the 160x120 screen, no textures in software), then
        // what the driver says is free.
        EXPECT_NE(stats.find("Video Memory: 75/"), std::string::npos) << stats;
        EXPECT_EQ(stats.find("Video Memory: 75/75 KB"), std::string::npos) << stats;
    }
}

// A purged image keeps only its copy in the display's layout; a new display may lay its
// pixels out differently, so setting one up brings the image's own pixels back first.
TEST_F(AppAcceleration, SettingUpTheDisplayDropsCopiesInTheOldLayout) {
    if (adapter.empty()) return;
    AcceleratedApp app(false);
    ::testing::internal::CaptureStderr();
    app.Init();
    ::testing::internal::GetCapturedStderr();
    ASSERT_NE(app.GetDisplay(), nullptr);
    MemoryImage image;
    image.Create(2, 1);
    image.GetPixels()[0] = 0xFF336699;
    image.GetPixels()[1] = 0x80402010;
    image.MarkPixelsChanged();
    image.DropPixels();
    ASSERT_TRUE(image.HasNativeCopy());
    ASSERT_EQ(app.SetupDisplay(), 0);
    EXPECT_FALSE(image.HasNativeCopy());
    EXPECT_EQ(image.GetPixels()[0], 0xFF336699u);
}

// A device that passed the test but failed while the game drew is not switched on again
// by itself at the next start; testing afresh (another adapter or driver) clears that.
TEST_F(AppAcceleration, ADeviceThatFailedWhileDrawingStaysOffAtTheNextStart) {
    if (adapter.empty()) GTEST_SKIP() << "no 3-D device";
    SettingsStore store(SettingsStore::DefaultPathFor(kKey));
    CacheTest3D(store, adapter, true);
    ASSERT_TRUE(store.Flush());
    {
        AcceleratedApp app(true);
        ::testing::internal::CaptureStderr();
        app.Init();
        ::testing::internal::GetCapturedStderr();
        ASSERT_TRUE(app.GetDisplay()->IsAccelerated());
        app.Note3DDrawingFailure("Redraw 3D: device lost\nsecond line");
    }
    AcceleratedApp app(true);
    ::testing::internal::CaptureStderr();
    app.Init();
    ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(app.GetDisplay()->IsAccelerated());
    EXPECT_EQ(app.Settings().ReadString("Test3D\\RuntimeError"),
              "Redraw 3D: device lost second line");
}

TEST_F(AppAcceleration, SwitchingAtRunTimeKeepsDrawingAndPresenting) {
    if (adapter.empty()) return;
    AcceleratedApp app(false);
    ::testing::internal::CaptureStderr();
    app.Init();
    ::testing::internal::GetCapturedStderr();
    DDInterface& display = *app.GetDisplay();
    ASSERT_FALSE(display.IsAccelerated());
    const Color colors[] = {{200, 30, 30, 255}, {30, 200, 30, 255}, {30, 30, 200, 255}};
    for (int step = 0; step < 3; ++step) {
        // Off, on (through the mode call with the mode unchanged), off again.
        const bool on = step == 1;
        app.ChangeDisplayMode(true, on, false);
        ASSERT_EQ(display.IsAccelerated(), on) << step;
        ASSERT_EQ(app.GetWidgetManager().GetScreenImage(), &display.GetScreenImage());
        Graphics g(display.GetScreenImage());
        g.SetColor(colors[step]);
        g.FillRect(0, 0, 160, 120);
        g.SetColor({255, 255, 255, 128});
        g.FillRect(10, 10, 20, 20);
        EXPECT_TRUE(display.Redraw()) << step << " " << display.GetLastError();
        // What readers of the screen image see is what was drawn, on either route.
        const uint32_t* pixels = display.GetScreenImage().GetPixels();
        const uint32_t background = pixels[100 * 160 + 100] & 0xFFFFFF;
        EXPECT_EQ(background, colors[step].ToPacked() & 0xFFFFFF) << step;
        const uint32_t blended = pixels[15 * 160 + 15] & 0xFFFFFF;
        EXPECT_NEAR(int(blended >> 16), (colors[step].red + 255) / 2, 2) << step;
    }
    EXPECT_FALSE(display.HadDrawingProblems());
}

TEST_F(AppAcceleration, PresentsOnlyWhenThePictureOrTheCursorChanged) {
    if (adapter.empty()) return;
    MemoryImage cursor;
    cursor.Create(8, 8);
    AcceleratedApp app(false);
    // No question at exit about the switch made here.
    app.save3DChoice = false;
    ::testing::internal::CaptureStderr();
    app.Init();
    ::testing::internal::GetCapturedStderr();
    app.ChangeDisplayMode(true, true, false);
    DDInterface& display = *app.GetDisplay();
    ASSERT_TRUE(display.IsAccelerated());
    DDImage& screen = display.GetScreenImage();
    const GpuDevice& device = app.GetWindow()->Device();
    ASSERT_TRUE(display.Redraw());

    const struct {
        const char* what;
        std::function<void()> change;
        bool presented;
    } steps[] = {
        {"nothing", [] {}, false},
        {"a fill on the device",
         [&] {
             Graphics g(screen);
             g.SetColor({10, 200, 10, 255});
             g.FillRect(4, 4, 30, 20);
         },
         true},
        {"nothing after the fill", [] {}, false},
        {"pixels changed in software",
         [&] {
             screen.GetPixels()[0] = 0xFF123456;
             screen.MarkPixelsChanged();
         },
         true},
        {"a cursor shown", [&] { display.SetCursorImage(&cursor); }, true},
        {"the cursor where it was", [&] { display.SetCursorPos(0, 0); }, false},
        {"the cursor moved", [&] { display.SetCursorPos(20, 30); }, true},
        {"the cursor's picture changed", [&] { cursor.MarkPixelsChanged(); }, true},
        {"the cursor taken away", [&] { display.SetCursorImage(nullptr); }, true},
        {"nothing at the end", [] {}, false},
    };
    for (const auto& step : steps) {
        const int before = device.PresentCount();
        step.change();
        EXPECT_TRUE(display.Redraw()) << step.what << " " << display.GetLastError();
        EXPECT_EQ(device.PresentCount() - before, step.presented ? 1 : 0) << step.what;
    }
    EXPECT_FALSE(display.HadDrawingProblems());
}

} // namespace
} // namespace Quilo
