// The game as a player runs it, in a real window on an X server of the test's own, driven
// with real X input from xdotool: a playback paused, stepped or holding a dialog still
// takes its keys and ends on a quit request; a box over the full-screen game leaves the
// picture whole and a quit request ends the game behind it with its settings saved; and
// losing the X server during a recording is a quit request too, which saves the demo with
// every key typed before. Needs Xvfb and xdotool.
#include "../support/DemoKeys.h"
#include "../support/GameProcess.h"
#include "../support/PrivateDisplay.h"
#include "../support/ScratchFolder.h"
#include "framework/demo/DemoFile.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// After the test framework: Xlib's macros (None, ...) would break its names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Quilo::testing::CountLines;
using Quilo::testing::FindWindow;
using Quilo::testing::kGameProgram;
using Quilo::testing::PressKeys;
using Quilo::testing::ProgramGuard;
using Quilo::testing::RunToEnd;
using Quilo::testing::StartProgram;
using Quilo::testing::WaitForExit;
using Quilo::testing::WaitForLines;

// The sanitized game on a loaded machine can take long to start and to answer.
constexpr auto kPatience = 120s;

bool HaveXdotool() {
    return RunToEnd({"xdotool", "version"}) == 0;
}

// The per-user folders of one game in a scratch folder, and its environment.
struct Player {
    std::map<std::string, std::string> Environment(const char* videoDriver) const {
        const std::string root = folder.Root().string();
        return {{"SDL_VIDEODRIVER", videoDriver},
                {"SDL_AUDIODRIVER", "dummy"},
                {"XDG_DATA_HOME", root},
                {"XDG_CONFIG_HOME", root},
                {"XDG_RUNTIME_DIR", root}};
    }
    fs::path operator/(const std::string& name) const { return folder.Root() / name; }
    std::string Settings() const {
        std::stringstream text;
        text << std::ifstream(folder.Root() / "Tolbrek.Zubbos3.ini").rdbuf();
        return text.str();
    }

    Quilo::testing::ScratchFolder folder;
};

// Whether the state log stands still (the game holds its updates) over a while.
bool LogHolds(const fs::path& log) {
    // Keys already typed take effect first.
    std::this_thread::sleep_for(1500ms);
    const size_t before = CountLines(log);
    std::this_thread::sleep_for(1500ms);
    return CountLines(log) == before;
}

bool LogRuns(const fs::path& log) {
    return WaitForLines(log, CountLines(log) + 30, kPatience);
}

// A recording of the live game, ended by a quit request after `updates` updates; headless.
fs::path RecordDemo(const Player& player, size_t updates) {
    const fs::path demo = player / "run.dmo";
    const pid_t game = StartProgram({kGameProgram, "-record", "-demofile=" + demo.string(),
                                     "--state-log=" + (player / "recorded.log").string()},
                                    player.Environment("dummy"), player / "recording.txt");
    const ProgramGuard guard(game);
    EXPECT_TRUE(WaitForLines(player / "recorded.log", updates, kPatience));
    kill(game, SIGTERM);
    EXPECT_TRUE(WaitForExit(game, kPatience));
    return demo;
}

pid_t StartPlayback(const Player& player, const fs::path& demo, const fs::path& log) {
    return StartProgram(
        {kGameProgram, "-play", "-demofile=" + demo.string(), "--state-log=" + log.string()},
        player.Environment("x11"), player / "playback.txt");
}

// The playback's window once the playback runs; "" when it does not.
std::string PlaybackWindow(const fs::path& log) {
    if (!WaitForLines(log, 50, kPatience)) return {};
    return FindWindow("Zubbos 3");
}

TEST(HoldAndQuitWindow, PlaybackKeysHoldAndResumeAndAQuitEndsAPausedPlayback) {
    Quilo::testing::PrivateDisplay display;
    if (!display.Ready() || !HaveXdotool()) GTEST_SKIP() << "needs Xvfb and xdotool";
    Player player;
    const fs::path log = player / "played.log";
    const pid_t game = StartPlayback(player, RecordDemo(player, 1500), log);
    const ProgramGuard guard(game);
    const std::string window = PlaybackWindow(log);
    ASSERT_FALSE(window.empty());

    PressKeys(window, {"p"});
    EXPECT_TRUE(LogHolds(log)) << "P pauses";
    PressKeys(window, {"p"});
    EXPECT_TRUE(LogRuns(log)) << "P again goes on";
    PressKeys(window, {"j"});
    EXPECT_TRUE(LogHolds(log)) << "the Jump To Time dialog holds the playback";
    PressKeys(window, {"Escape"});
    EXPECT_TRUE(LogRuns(log)) << "closing the dialog goes on";
    PressKeys(window, {"n", "p"});
    EXPECT_TRUE(LogHolds(log)) << "N, then P pauses";

    kill(game, SIGTERM);
    const std::optional<int> ended = WaitForExit(game, kPatience);
    ASSERT_TRUE(ended) << "SIGTERM did not end the paused playback";
    EXPECT_TRUE(WIFEXITED(*ended) && WEXITSTATUS(*ended) == 0);
}

TEST(HoldAndQuitWindow, TheWindowsCloseEndsAPlaybackHoldingTheMarkerList) {
    Quilo::testing::PrivateDisplay display;
    if (!display.Ready() || !HaveXdotool()) GTEST_SKIP() << "needs Xvfb and xdotool";
    Player player;
    const fs::path log = player / "played.log";
    const pid_t game = StartPlayback(player, RecordDemo(player, 800), log);
    const ProgramGuard guard(game);
    const std::string window = PlaybackWindow(log);
    ASSERT_FALSE(window.empty());
    PressKeys(window, {"l"});
    EXPECT_TRUE(LogHolds(log)) << "the Marker List dialog holds the playback";
    PressKeys(window, {"alt+F4"});
    const std::optional<int> ended = WaitForExit(game, kPatience);
    ASSERT_TRUE(ended) << "the window's close did not end the playback";
    EXPECT_TRUE(WIFEXITED(*ended) && WEXITSTATUS(*ended) == 0);
}

// The whole screen, as 0xRRGGBB pixels, row by row.
std::vector<uint32_t> ReadScreen(int& width, int& height) {
    std::unique_ptr<Display, int (*)(Display*)> x(XOpenDisplay(nullptr), XCloseDisplay);
    if (!x) return {};
    const Window root = DefaultRootWindow(x.get());
    XWindowAttributes attributes{};
    XGetWindowAttributes(x.get(), root, &attributes);
    width = attributes.width;
    height = attributes.height;
    XImage* image =
        XGetImage(x.get(), root, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (!image) return {};
    std::vector<uint32_t> pixels(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x0 = 0; x0 < width; ++x0)
            pixels[size_t(y) * size_t(width) + size_t(x0)] =
                uint32_t(XGetPixel(image, x0, y) & 0xFFFFFF);
    XDestroyImage(image);
    return pixels;
}

// The box's place on the screen (x, y, width, height) from xdotool.
std::array<int, 4> WindowGeometry(const std::string& window) {
    std::string shell;
    RunToEnd({"xdotool", "getwindowgeometry", "--shell", window}, &shell);
    std::array<int, 4> geometry{};
    std::istringstream lines(shell);
    for (std::string line; std::getline(lines, line);) {
        const auto equals = line.find('=');
        if (equals == std::string::npos) continue;
        const std::string name = line.substr(0, equals);
        const int value = std::atoi(line.c_str() + equals + 1);
        if (name == "X") geometry[0] = value;
        if (name == "Y") geometry[1] = value;
        if (name == "WIDTH") geometry[2] = value;
        if (name == "HEIGHT") geometry[3] = value;
    }
    return geometry;
}

TEST(HoldAndQuitWindow, ABoxOverTheFullScreenGameKeepsThePictureAndAQuitEndsTheGame) {
    Quilo::testing::PrivateDisplay display;
    if (!display.Ready() || !HaveXdotool()) GTEST_SKIP() << "needs Xvfb and xdotool";
    Player player;
    const fs::path log = player / "live.log";
    const pid_t game = StartProgram({kGameProgram, "--state-log=" + log.string()},
                                    player.Environment("x11"), player / "live.txt");
    const ProgramGuard guard(game);
    // Well into the title screen, which the splash has put in full screen.
    ASSERT_TRUE(WaitForLines(log, 700, kPatience));
    const std::string window = FindWindow("Zubbos 3");
    ASSERT_FALSE(window.empty());
    RunToEnd({"xdotool", "mousemove", "0", "0"});
    std::this_thread::sleep_for(500ms);
    int width = 0;
    int height = 0;
    const std::vector<uint32_t> before = ReadScreen(width, height);
    ASSERT_FALSE(before.empty());

    RunToEnd({"xdotool", "mousemove", "--window", window, "5", "5"});
    PressKeys(window, {"ctrl+alt+d", "F8"});
    const std::string box = FindWindow("Video Stats");
    ASSERT_FALSE(box.empty()) << "no Video Stats box";
    std::this_thread::sleep_for(1500ms);
    const std::array<int, 4> boxAt = WindowGeometry(box);
    int widthNow = 0;
    int heightNow = 0;
    const std::vector<uint32_t> during = ReadScreen(widthNow, heightNow);
    ASSERT_EQ(during.size(), before.size());
    // Outside the box (and its border), the screen shows what it showed before.
    size_t compared = 0;
    size_t changed = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (x >= boxAt[0] - 8 && x < boxAt[0] + boxAt[2] + 8 && y >= boxAt[1] - 32 &&
                y < boxAt[1] + boxAt[3] + 8)
                continue;
            ++compared;
            const size_t at = size_t(y) * size_t(width) + size_t(x);
            if (before[at] != during[at]) ++changed;
        }
    }
    EXPECT_LT(changed, compared / 20) << changed << " of " << compared << " pixels changed";

    kill(game, SIGTERM);
    const std::optional<int> ended = WaitForExit(game, kPatience);
    ASSERT_TRUE(ended) << "SIGTERM did not end the game behind the box";
    EXPECT_TRUE(WIFEXITED(*ended) && WEXITSTATUS(*ended) == 0);
    EXPECT_NE(player.Settings().find("InProgress=i:0"), std::string::npos) << player.Settings();
}

TEST(HoldAndQuitWindow, LosingTheXServerWhileRecordingSavesTheDemoAndTheSettings) {
    auto display = std::make_unique<Quilo::testing::PrivateDisplay>();
    if (!display->Ready() || !HaveXdotool()) GTEST_SKIP() << "needs Xvfb and xdotool";
    Player player;
    const fs::path demo = player / "lost.dmo";
    const fs::path log = player / "recorded.log";
    const pid_t game = StartProgram(
        {kGameProgram, "-record", "-demofile=" + demo.string(), "--state-log=" + log.string()},
        player.Environment("x11"), player / "recording.txt");
    const ProgramGuard guard(game);
    ASSERT_TRUE(WaitForLines(log, 300, kPatience));
    // Keys typed just before the loss: the demo must hold them as they were sent.
    const std::string window = FindWindow("Zubbos 3");
    ASSERT_FALSE(window.empty());
    const std::string typed = "quorviazubbo";
    Quilo::testing::TypeLetters(window, typed);
    ASSERT_TRUE(LogRuns(log));
    display.reset();
    const std::optional<int> ended = WaitForExit(game, kPatience);
    ASSERT_TRUE(ended) << "the game went on without its display";
    EXPECT_TRUE(WIFEXITED(*ended) && WEXITSTATUS(*ended) == 0);

    Quilo::DemoFile file;
    EXPECT_EQ(Quilo::LoadDemoFile(demo.string(), "v1.0", file), "");
    EXPECT_GE(size_t(file.demoLength), size_t(300));
    EXPECT_EQ(Quilo::testing::KeyCommandsIn(file), Quilo::testing::KeyCommandsFor(typed));
    EXPECT_NE(player.Settings().find("InProgress=i:0"), std::string::npos) << player.Settings();
    for (const auto& entry : fs::directory_iterator(player.folder.Root()))
        EXPECT_NE(entry.path().extension(), ".sock") << entry.path() << " left behind";
}

} // namespace
