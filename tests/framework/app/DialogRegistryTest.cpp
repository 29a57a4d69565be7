/*
 * Tests how the application keeps dialogs by id: attaching one again under an id, the order of the
 * list, the ways of closing, and modal blocking of input. It also tests message boxes, which print
 * to stderr when no program is running and, in screensaver mode, write to ScrError.txt.
 * TrackedDialog reports its own deletion and ModalCountingApp counts modal openings and closings,
 * so the tests can check ownership and modal state.
 */
#include "../TestApp.h"
#include "framework/app/ScreenSaverLog.h"
#include "framework/dialogs/Dialog.h"
#include "platform/AppDataFolder.h"

#include "../../support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <vector>

namespace Quilo {
namespace {

using test::TestApp;

// Counts its deletions in a flag that outlives it.
struct TrackedDialog : Dialog {
    // The flag is a reference to a bool the test owns, so the deletion can still be checked after
    // the dialog is gone.
    TrackedDialog(int id, bool isModal, bool& deletedFlag)
        : Dialog(id, isModal, "", "", "", DialogButtons::YesNo), deleted(deletedFlag) {}
    ~TrackedDialog() override { deleted = true; }
    bool& deleted;
};

struct ModalCountingApp : TestApp {
    void OnModalOpen() override { ++opened; }
    void OnModalClose() override { ++closed; }
    int opened = 0;
    int closed = 0;
};

bool OnScreen(TestApp& app, Widget* widget) {
    return app.GetWidgetManager().HasChild(widget);
}

TEST(DialogRegistry, ReattachingAnIdRemovesAndDeletesTheOldDialog) {
    ModalCountingApp app;
    bool oldDeleted = false;
    bool newDeleted = false;
    // The old dialog is modal, so attaching it counts one modal opening.
    Dialog* old = app.AttachDialog(std::make_unique<TrackedDialog>(7, true, oldDeleted));
    Dialog* replacement = nullptr;
    app.onUpdate = [&] {
        // The guard makes the replacement happen on the first update only, even though onUpdate
        // may run again.
        if (!replacement)
            replacement =
                app.AttachDialog(7, std::make_unique<TrackedDialog>(7, false, newDeleted));
    };
    app.RunUntilUpdate();
    EXPECT_TRUE(oldDeleted);
    EXPECT_FALSE(newDeleted);
    EXPECT_FALSE(OnScreen(app, old));
    EXPECT_EQ(app.FindDialog(7), replacement);
    EXPECT_EQ(app.CountDialogs(), 1);
    // The old modal dialog accounts for the single open and the single close. The replacement is
    // not modal, so nothing is left as the modal.
    EXPECT_EQ(app.opened, 1);
    EXPECT_EQ(app.closed, 1);
    EXPECT_EQ(app.GetWidgetManager().GetModal(), nullptr);
}

// The list says which dialog came last (the one a game's Escape would close), whatever the
// ids: a dialog attached again under its id is the newest.
TEST(DialogRegistry, TheListKeepsTheOrderTheDialogsWereAttachedIn) {
    TestApp app;
    Dialog* five = app.ShowDialog(5, false, "", "", "", DialogButtons::Footer);
    Dialog* one = app.ShowDialog(1, false, "", "", "", DialogButtons::Footer);
    Dialog* three = app.ShowDialog(3, false, "", "", "", DialogButtons::Footer);
    // The list follows the order of attachment (5, 1, 3), not the order of the ids.
    EXPECT_EQ(app.GetDialogs(), (std::vector<Dialog*>{five, one, three}));
    app.CloseDialog(1);
    EXPECT_EQ(app.GetDialogs(), (std::vector<Dialog*>{five, three}));
    Dialog* fiveAgain = app.ShowDialog(5, false, "", "", "", DialogButtons::Footer);
    // Showing id 5 again drops the old 5 and puts the new one at the end, after 3.
    EXPECT_EQ(app.GetDialogs(), (std::vector<Dialog*>{three, fiveAgain}));
    EXPECT_EQ(app.FindDialog(5), fiveAgain);
    EXPECT_EQ(app.FindDialog(1), nullptr);
}

TEST(DialogRegistry, ClosingAnUnknownIdChangesNothing) {
    TestApp app;
    Dialog* dialog = app.ShowDialog(1, true, "", "", "", DialogButtons::OkCancel);
    // An unknown id and a null pointer both return false. The modal dialog and its empty result
    // are left as they were.
    EXPECT_FALSE(app.CloseDialog(2));
    EXPECT_FALSE(app.CloseDialog(nullptr));
    EXPECT_EQ(app.CountDialogs(), 1);
    EXPECT_EQ(app.GetWidgetManager().GetModal(), dialog);
    EXPECT_EQ(dialog->result, Dialog::kNoResult);
}

TEST(DialogRegistry, CloseFormsKeepOrRemoveTheWidget) {
    ModalCountingApp app;
    // Kept on screen and handed to the caller.
    Dialog* kept = app.ShowDialog(1, true, "", "", "", DialogButtons::YesNo);
    kept->Clicked(Dialog::kYesButton);
    // A second argument of false leaves the widget on screen. With the third false the dialog is
    // not deleted, so the test takes ownership at the next line.
    EXPECT_TRUE(app.CloseDialog(1, false, false));
    std::unique_ptr<Dialog> owned(kept);
    EXPECT_TRUE(OnScreen(app, kept));
    EXPECT_EQ(kept->result, Dialog::kYesButton);
    EXPECT_EQ(app.GetWidgetManager().GetModal(), nullptr);
    EXPECT_EQ(app.closed, 1);

    // Taken off the screen, still the caller's.
    Dialog* removed = app.ShowDialog(2, false, "", "", "", DialogButtons::YesNo);
    // Passing true as the second argument takes the dialog off the screen together with its
    // buttons. It still belongs to the caller.
    EXPECT_TRUE(app.CloseDialog(2, true, false));
    std::unique_ptr<Dialog> ownedToo(removed);
    EXPECT_FALSE(OnScreen(app, removed));
    EXPECT_FALSE(OnScreen(app, removed->firstButton.get()));
    // The result is 0 because no button was clicked before the close.
    EXPECT_EQ(removed->result, 0);

    Dialog* byPointer = app.ShowDialog(3, false, "", "", "", DialogButtons::None);
    EXPECT_TRUE(app.CloseDialog(byPointer));
    EXPECT_EQ(app.CountDialogs(), 0);
    // Dialogs 2 and 3 were not modal, so the count of modal closes stays at 1.
    EXPECT_EQ(app.closed, 1);
}

TEST(DialogRegistry, AModalDialogBlocksInputBelowItButNotItsButtons) {
    TestApp app;
    app.width = 1024;
    app.height = 768;
    auto& widgets = app.GetWidgetManager();
    // Mapping the same rectangle onto itself makes pointer coordinates equal screen coordinates.
    widgets.SetPointerMapping({0, 0, 1024, 768}, {0, 0, 1024, 768});
    struct Below : Widget {
        void MousePressed(int, int, int, int) override { ++presses; }
        int presses = 0;
    } below;
    below.Resize(0, 0, 1024, 768);
    widgets.AddChild(&below);
    Dialog* dialog = app.ShowDialog(4, true, "", "", "", DialogButtons::YesNo);
    const Rect yes = dialog->firstButton->GetBounds();

    widgets.MousePressed(5, 5, 1);
    widgets.MouseReleased(5, 5, 1);
    // The press at (5, 5) falls below the modal dialog, so the full-screen widget never receives
    // it.
    EXPECT_EQ(below.presses, 0);
    // The pointer is moved onto the Yes button before the press and release, as a real click would
    // be.
    widgets.MouseMoved(yes.x + 2, yes.y + 2);
    widgets.MousePressed(yes.x + 2, yes.y + 2, 1);
    widgets.MouseReleased(yes.x + 2, yes.y + 2, 1);
    EXPECT_EQ(dialog->result, Dialog::kYesButton);

    app.CloseDialog(4);
    widgets.MousePressed(5, 5, 1);
    // Once the dialog is closed, the same press reaches the widget below.
    EXPECT_EQ(below.presses, 1);
    widgets.MouseReleased(5, 5, 1);
    // The widget below is a local that is destroyed before app, so it is taken out of the manager
    // first.
    widgets.RemoveChild(&below);
}

TEST(MessageBoxes, WithoutAStartedProgramNothingWaitsForAnAnswer) {
    TestApp app;
    ::testing::internal::CaptureStderr();
    // With no started program, the box returns None at once and its text goes to stderr as
    // "caption: text".
    EXPECT_EQ(app.ShowMessageBox("Keep it?", "Question", MessageBoxButtons::YesNo),
              MessageBoxAnswer::None);
    app.ShowError("Broken");
    const std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find("Question: Keep it?"), std::string::npos);
    EXPECT_NE(printed.find("Broken"), std::string::npos);
}

TEST(MessageBoxes, ScreensaverModeLogsToScrErrorTxtStartingAfreshEachRun) {
    const testing::ScratchFolder scratch;
    ::setenv("XDG_DATA_HOME", scratch.Root().c_str(), 1);
    // Where this system keeps per-user files: the variable above on Linux, %APPDATA% on
    // Windows.
    const auto logPath = std::filesystem::path(AppDataFolderPath("", "Product")) / "ScrError.txt";
    std::filesystem::create_directories(logPath.parent_path());
    // Text left from an earlier run must be gone once a run writes to the log.
    std::ofstream(logPath) << "from an earlier run\n";
    for (int run = 0; run < 2; ++run) {
        TestApp app;
        app.ParseCommandLine("-screensaver");
        EXPECT_EQ(app.ShowMessageBox("first", "Caption"), MessageBoxAnswer::None);
        app.ShowError("second");
        std::ifstream in(logPath);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        // Each run starts the log afresh, so the second run also finds exactly its own two lines.
        ASSERT_EQ(lines.size(), 2u);
        for (size_t i = 0; i < 2; ++i) {
            // "text HH:MM:SS tick"
            const std::string& line = lines[i];
            const std::string text = i == 0 ? "first " : "second ";
            // Each line has the text, an 8-character HH:MM:SS time and " 1000", 5 characters, so
            // its length is the text's length plus 13.
            ASSERT_EQ(line.size(), text.size() + 8 + 5) << line;
            EXPECT_EQ(line.substr(0, text.size()), text);
            EXPECT_EQ(line[text.size() + 2], ':');
            EXPECT_EQ(line[text.size() + 5], ':');
            EXPECT_EQ(line.substr(text.size() + 8), " 1000");
        }
    }
}

TEST(MessageBoxes, ScreensaverLogKeepsOnlyTheNewestLines) {
    const testing::ScratchFolder scratch;
    // An empty folder makes the log write ScrError.txt in the working folder, which is where it is
    // read back.
    ScreenSaverLog log("");
    for (size_t i = 0; i < ScreenSaverLog::kMaxLines + 5; ++i)
        ASSERT_TRUE(log.Append("line" + std::to_string(i), "12:00:00", 7));
    std::ifstream in("ScrError.txt");
    std::string first;
    std::getline(in, first);
    // After kMaxLines + 5 appends, the five oldest lines (line0 to line4) are dropped, so line5
    // comes first.
    EXPECT_EQ(first, "line5 12:00:00 7");
}

} // namespace
} // namespace Quilo
