// What Windows asks the game's window directly: a key typed with Alt goes to SwallowSysChar
// (Alt+Enter and Alt+R are the game's and make no beep), and a window the system disabled
// (under a modal box of its own) stays minimised until enabled again.
#include "framework/app/ZurerEzaBase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>
#include <windows.h>

namespace Quilo {
namespace {

// A window of its own on wine's display, run only as far as the window's creation.
class AskedApp : public ZurerEzaBase {
  public:
    AskedApp() {
        title = "Answers Test " + std::to_string(GetCurrentProcessId());
        width = 320;
        height = 240;
        singleInstance = false;
        isWindowed = true;
    }
    void ReadCommandLine() override {}
    void LoadSettings() override {}
    void SaveSettings() override {}
    bool SwallowSysChar(int ch) const override {
        asked.push_back(ch);
        return ZurerEzaBase::SwallowSysChar(ch);
    }
    HWND Handle() const { return FindWindowA(nullptr, title.c_str()); }

    mutable std::vector<int> asked;
};

class WindowsSystemAnswers : public ::testing::Test {
  protected:
    WindowsSystemAnswers() {
        SetEnvironmentVariableA("SDL_AUDIODRIVER", "dummy");
        ::testing::internal::CaptureStderr();
        app.Init();
        ::testing::internal::GetCapturedStderr();
    }
    AskedApp app;
};

TEST_F(WindowsSystemAnswers, AltKeysOfTheGameAreSwallowedAndOthersLeftToTheSystem) {
    const HWND window = app.Handle();
    ASSERT_NE(window, nullptr);
    for (const int ch : {'\r', 'r', 'R', 'x'})
        SendMessageA(window, WM_SYSCHAR, WPARAM(ch), 0);
    EXPECT_EQ(app.asked, (std::vector<int>{'\r', 'r', 'R', 'x'}));
    const struct {
        int ch;
        bool swallowed;
    } cases[] = {{'\r', true}, {'r', true}, {'R', true}, {'x', false}, {' ', false}, {'\n', false}};
    for (const auto& c : cases)
        EXPECT_EQ(app.ZurerEzaBase::SwallowSysChar(c.ch), c.swallowed) << c.ch;
}

TEST_F(WindowsSystemAnswers, ADisabledWindowStaysMinimised) {
    const HWND window = app.Handle();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(app.CanRestore());
    EnableWindow(window, FALSE);
    EXPECT_FALSE(app.CanRestore());
    EXPECT_EQ(SendMessageA(window, WM_QUERYOPEN, 0, 0), 0) << "restored while disabled";
    EnableWindow(window, TRUE);
    EXPECT_TRUE(app.CanRestore());
    EXPECT_NE(SendMessageA(window, WM_QUERYOPEN, 0, 0), 0);
}

} // namespace
} // namespace Quilo
