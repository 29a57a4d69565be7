// A modal dialog in the application's real window on an X display of the test's own,
// driven with the real pointer through xdotool: dragged into a corner, then
// answered with its YES button, while clicks below it go nowhere.
#include "../../support/PrivateDisplay.h"
#include "framework/app/ZurerEzaBase.h"
#include "framework/dialogs/Dialog.h"
#include "graphics/Graphics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace Quilo {
namespace {

constexpr int kDialogId = 5;

// Runs a program to its end with the given arguments; its exit status, -1 when it could
// not run. With `output`, its standard output is collected there.
int RunProgram(std::vector<std::string> args, std::string* output = nullptr) {
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    int pipeEnds[2] = {-1, -1};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (output && pipe(pipeEnds) == 0) {
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    }
    pid_t child = -1;
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (pipeEnds[1] >= 0) close(pipeEnds[1]);
    if (pipeEnds[0] >= 0) {
        char buffer[256];
        for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
            output->append(buffer, size_t(got));
        close(pipeEnds[0]);
    }
    if (spawned != 0) return -1;
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

class DialogWindowApp : public ZurerEzaBase {
  public:
    DialogWindowApp() {
        title = "Dialog Window Test";
        width = 640;
        height = 480;
        singleInstance = false;
    }
    void ReadCommandLine() override {}

    // Everything below the dialog: counts the presses that reach it.
    struct Backdrop : Widget {
        explicit Backdrop(DialogWindowApp& owner) : app(owner) {}
        void Draw(Graphics& g) override {
            g.SetColor({40, 60, 90, 255});
            g.FillRect(0, 0, width, height);
        }
        void MousePressed(int, int, int, int) override { ++app.backdropPresses; }
        // Tells the pointer thread where things are, once per update.
        void Update() override {
            Widget::Update();
            if (Dialog* dialog = app.FindDialog(kDialogId)) {
                app.dialogX = dialog->x;
                app.dialogY = dialog->y;
                const Rect yes = dialog->firstButton->GetBounds();
                app.yesX = yes.x + yes.width / 2;
                app.yesY = yes.y + yes.height / 2;
            }
            app.ready = true;
        }
        DialogWindowApp& app;
    };

    void OnLoadingFinished() override {
        backdrop.Resize(0, 0, width, height);
        GetWidgetManager().AddChild(&backdrop);
        ShowDialog(kDialogId, true, "Keep going?", "Drag this box by its frame.", "",
                   DialogButtons::YesNo);
    }
    void OnShutdownBegin() override { GetWidgetManager().RemoveChild(&backdrop); }
    void DialogClicked(int dialogId, int buttonId) override {
        answers.push_back({dialogId, buttonId});
        backdropPressesBeforeAnswer = backdropPresses;
        CloseDialog(dialogId);
        ++answered;
    }

    Backdrop backdrop{*this};
    std::atomic<int> dialogX{0}, dialogY{0}, yesX{0}, yesY{0};
    std::atomic<bool> ready{false};
    std::atomic<int> backdropPresses{0};
    std::atomic<int> answered{0};
    int backdropPressesBeforeAnswer = -1;
    std::vector<std::pair<int, int>> answers;
};

TEST(DialogWindow, DraggedIntoACornerAndAnsweredWithTheRealPointer) {
    Quilo::testing::PrivateDisplay display;
    if (!display.Ready() || RunProgram({"xdotool", "version"}) != 0)
        GTEST_SKIP() << "needs Xvfb and xdotool";
    unsetenv("SDL_VIDEODRIVER");
    DialogWindowApp app;
    app.Init();

    std::atomic<bool> driven{false};
    std::thread pointer([&] {
        const auto wait = [](int ms) {
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        };
        // The game answers the pointer in its own time, which on a loaded machine can be
        // seconds: each step waits for what the last one should have shown, and goes on
        // regardless after a long while so that the checks below report what went wrong.
        const auto waitFor = [&](const auto& shown) {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (!shown() && std::chrono::steady_clock::now() < deadline)
                wait(10);
        };
        waitFor([&] { return app.ready.load(); });
        // The window's id, for moves relative to its client area (the game area).
        std::string id;
        RunProgram({"xdotool", "search", "--sync", "--name", "Dialog Window Test"}, &id);
        id = id.substr(0, id.find('\n'));
        const auto moveTo = [&](int x, int y) {
            RunProgram(
                {"xdotool", "mousemove", "--window", id, std::to_string(x), std::to_string(y)});
            wait(60);
        };
        const auto click = [&](int x, int y) {
            moveTo(x, y);
            RunProgram({"xdotool", "click", "1"});
            wait(150);
        };
        // Grab the frame 10 pixels below the dialog's top edge and pull it far up-left.
        const int grabX = app.dialogX + 100;
        const int grabY = app.dialogY + 20;
        moveTo(grabX, grabY);
        RunProgram({"xdotool", "mousedown", "1"});
        wait(100);
        for (int step = 1; step <= 10; ++step)
            moveTo(std::max(0, grabX - step * 40), std::max(0, grabY - step * 40));
        // On past the window's corner, to the screen's.
        RunProgram({"xdotool", "mousemove", "0", "0"});
        wait(100);
        RunProgram({"xdotool", "mouseup", "1"});
        // The YES button is looked up where the dialog came to rest.
        waitFor([&] { return app.dialogX == -8 && app.dialogY == -8; });
        click(600, 440); // below the modal dialog: blocked
        click(app.yesX, app.yesY);
        waitFor([&] { return app.answered > 0; });
        click(600, 440); // the dialog is gone: the backdrop takes it
        waitFor([&] { return app.backdropPresses > 0; });
        driven = true;
        app.Shutdown();
    });
    // Whatever happens to the pointer thread, the run ends.
    std::thread guard([&] {
        for (int i = 0; i < 1000 && !driven; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        app.Shutdown();
    });
    ::testing::internal::CaptureStderr();
    app.Start();
    ::testing::internal::GetCapturedStderr();
    pointer.join();
    guard.join();

    EXPECT_EQ(app.dialogX, -8);
    EXPECT_EQ(app.dialogY, -8);
    ASSERT_EQ(app.answers.size(), 1u);
    EXPECT_EQ(app.answers[0], (std::pair<int, int>{kDialogId, Dialog::kYesButton}));
    EXPECT_EQ(app.backdropPressesBeforeAnswer, 0);
    EXPECT_EQ(app.backdropPresses, 1);
    EXPECT_EQ(app.CountDialogs(), 0);
}

} // namespace
} // namespace Quilo
