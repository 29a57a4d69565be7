// The window on Windows (wine's X11 driver on the test's display): started again and again
// at the place it kept, it comes back with its frame's corner there, not a title bar's
// height higher each time, reads that place back, and keeps it for the next start. The place
// is also measured by the system's own GetWindowRect, apart from the window layer.
#include "framework/app/ZurerEzaBase.h"
#include "platform/Window.h"

#include <gtest/gtest.h>

#include <string>
#include <windows.h>

namespace Quilo {
namespace {

const std::string kKey = "Tolbrek\\WindowPlaceTest" + std::to_string(GetCurrentProcessId());

// Runs about half a second once loaded, long enough for the loop to take the place the
// window reports; notes where the system shows the window's frame meanwhile.
class PlacedApp : public ZurerEzaBase {
  public:
    PlacedApp() {
        title = "Place Test " + std::to_string(GetCurrentProcessId());
        registryKey = kKey;
        width = 320;
        height = 240;
        singleInstance = false;
    }
    void ReadCommandLine() override {}
    void OnUpdateDone() override {
        if (!LoadingFinished()) return;
        RECT outer;
        if (const HWND window = FindWindowA(nullptr, title.c_str());
            window != nullptr && GetWindowRect(window, &outer)) {
            shownX = outer.left;
            shownY = outer.top;
        }
        GetWindow()->GetPosition(readX, readY);
        if (++updatesLoaded_ == 50) Shutdown();
    }

    long shownX = -1;
    long shownY = -1;
    // Where the window layer says it is, which the settings keep.
    int readX = -1;
    int readY = -1;

  private:
    int updatesLoaded_ = 0;
};

class RegistryKeyRemover {
  public:
    ~RegistryKeyRemover() {
        const std::string path = "Software\\" + kKey;
        RegDeleteTreeA(HKEY_CURRENT_USER, path.c_str());
    }
};

TEST(WindowsWindowPlace, StartsKeepTheWindowWhereItWasLeft) {
    const RegistryKeyRemover removeKey;
    SetEnvironmentVariableA("SDL_AUDIODRIVER", "dummy");
    {
        SettingsStore store(SettingsStore::DefaultPathFor(kKey));
        store.WriteInt("PreferredX", 200);
        store.WriteInt("PreferredY", 150);
        store.WriteInt("ScreenMode", 0);
        ASSERT_TRUE(store.Flush());
    }
    for (int start = 1; start <= 3; ++start) {
        PlacedApp app;
        ::testing::internal::CaptureStderr();
        app.Init();
        app.Start();
        ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(app.shownX, 200) << "start " << start;
        EXPECT_EQ(app.shownY, 150) << "start " << start;
        EXPECT_EQ(app.readX, 200) << "start " << start;
        EXPECT_EQ(app.readY, 150) << "start " << start;
        SettingsStore saved(SettingsStore::DefaultPathFor(kKey));
        ASSERT_TRUE(saved.Load());
        ASSERT_EQ(saved.ReadInt("PreferredX"), 200) << "start " << start;
        ASSERT_EQ(saved.ReadInt("PreferredY"), 150) << "start " << start;
    }
}

} // namespace
} // namespace Quilo
