// The board's input handlers and draw dispatch, shared by every screen.
#include "FrontFixture.h"

namespace front {
namespace {

using BoardTest = FrontFixture;

constexpr uint32_t kOpaqueBlack = 0xFF000000u;

TEST_F(BoardTest, ClickCodesSetAndClearThePendingPresses) {
    struct Case {
        int clickCode;
        bool left;
        bool right;
    };
    const Case cases[] = {
        {1, true, false},                     // single click
        {2, true, false},                     // double click counts as a left press
        {-1, false, true},                    // right button
        {-2, false, true}, {3, false, false}, // middle button is ignored
    };
    Board& board = GetBoard();
    for (const Case& c : cases) {
        board.MousePressed(10, 20, c.clickCode);
        EXPECT_EQ(board.leftDown, c.left) << "code " << c.clickCode;
        EXPECT_EQ(board.rightDown, c.right) << "code " << c.clickCode;
        Run(); // an update sees the press (no button lies under the pointer)
        board.leftDown = board.rightDown = true;
        board.MouseReleased(10, 20, c.clickCode);
        EXPECT_EQ(board.leftDown, !c.left) << "code " << c.clickCode;
        EXPECT_EQ(board.rightDown, !c.right) << "code " << c.clickCode;
        board.leftDown = board.rightDown = false;
    }
}

TEST_F(BoardTest, AQuickClickLastsForOneUpdateAndItsRepaint) {
    Board& board = GetBoard();
    for (const int clickCode : {1, -1}) {
        bool& down = clickCode > 0 ? board.leftDown : board.rightDown;
        // Press and release between two updates: the release waits for an update.
        board.MousePressed(10, 20, clickCode);
        board.MouseReleased(10, 20, clickCode);
        EXPECT_TRUE(down) << "code " << clickCode;
        Run();
        EXPECT_TRUE(down) << "the update's repaint still sees it, code " << clickCode;
        Run();
        EXPECT_FALSE(down) << "gone after one update, code " << clickCode;
    }
}

TEST_F(BoardTest, MovingAndDraggingOnlyRecordThePointer) {
    Board& board = GetBoard();
    board.MouseMoved(300, 400);
    EXPECT_EQ(board.mouseX, 300);
    EXPECT_EQ(board.mouseY, 400);
    board.MouseDragged(-5, 800);
    EXPECT_EQ(board.mouseX, -5);
    EXPECT_EQ(board.mouseY, 800);
    EXPECT_FALSE(board.leftDown);
}

TEST_F(BoardTest, FramesAreBlackUntilTheNewScreenHasLoadedItsPicture) {
    WipeFrame();
    Redraw();
    EXPECT_EQ(Pixel(0, 0), kOpaqueBlack) << "before the first tick";
    Run();
    EXPECT_EQ(Pixel(0, 0), PictureColour("Data/Gfx/Publisher_Tolbrek"));
    EXPECT_EQ(Pixel(100, 100), kOpaqueBlack) << "outside the picture";

    // The tick that leaves a screen draws black; the next one shows the new picture.
    ReachTitle();
    Press(300, 713);
    Run();
    EXPECT_TRUE(State().screenEntering);
    EXPECT_EQ(Pixel(0, 0), kOpaqueBlack);
    Run();
    EXPECT_EQ(Pixel(0, 0), PictureColour("Data/Gfx/Options"));
}

TEST_F(BoardTest, NoTimerAdvancesWhilePaused) {
    Run();
    State().paused = true;
    Run(600);
    EXPECT_EQ(State().screen, Screen::Publisher) << "the splash never times out";
    for (const BoardTimer& timer : GetBoard().timers)
        EXPECT_EQ(timer.now, 1);
    State().paused = false;
    Run(3);
    EXPECT_EQ(GetBoard().timers[kScreenTimer].now, 4);
}

TEST_F(BoardTest, PressOutsideEveryButtonWaitsForAButtonUntilReleased) {
    ReachTitle();
    Press(300, 600);
    Run(5);
    EXPECT_TRUE(GetBoard().leftDown) << "a press made away from the buttons stays pending";
    EXPECT_EQ(State().screen, Screen::Title);
    // Dragging onto a button while still holding triggers it.
    GetBoard().MouseDragged(500, 700);
    Run();
    EXPECT_EQ(State().screen, Screen::Help);
    EXPECT_FALSE(GetBoard().leftDown);

    Enter(Screen::Title);
    Press(300, 600);
    Run();
    Release();
    MoveTo(500, 700);
    Run();
    EXPECT_EQ(State().screen, Screen::Title) << "a released press is gone";
}

} // namespace
} // namespace front
