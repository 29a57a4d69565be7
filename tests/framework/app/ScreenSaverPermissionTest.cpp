// The system screensaver may start only over a loaded game in a window: never while the
// game covers the screen (where it would keep playing unseen under the screensaver).
#include "framework/app/ZurerEzaBase.h"
#include "platform/Window.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

namespace Quilo {
namespace {

class LoadedApp : public ZurerEzaBase {
  public:
    LoadedApp() {
        title = "Screensaver Test";
        width = 320;
        height = 240;
        singleInstance = false;
    }
    void ReadCommandLine() override {}
    void Load() {
        StartLoadingThread();
        while (!LoadingFinished())
            std::this_thread::yield();
        TryUpdate();
    }
};

TEST(ScreenSaverPermission, OnlyALoadedGameInAWindowLetsItStart) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    LoadedApp app;
    app.Init();
    ASSERT_NE(app.GetWindow(), nullptr);
    EXPECT_FALSE(SDL_IsScreenSaverEnabled()) << "before loading";
    app.Load();
    EXPECT_TRUE(SDL_IsScreenSaverEnabled()) << "loaded, in a window";
    app.ChangeDisplayMode(false);
    ASSERT_TRUE(app.GetWindow()->IsFullscreen());
    EXPECT_FALSE(SDL_IsScreenSaverEnabled()) << "full screen";
    app.ChangeDisplayMode(true);
    EXPECT_TRUE(SDL_IsScreenSaverEnabled()) << "back in a window";
    app.Shutdown();
}

} // namespace
} // namespace Quilo
