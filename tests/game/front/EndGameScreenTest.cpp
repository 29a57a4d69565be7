// The end-of-game page and the quit screen it leads to.
#include "FrontFixture.h"

#include "graphics/ImageFont.h"

namespace front {
namespace {

class EndGameScreenTest : public FrontFixture {
  protected:
    // From the title's rightmost button.
    void ReachEndPage() {
        ReachTitle();
        // Click runs the tick that switches to the end page; this Run gives the page its entry
        // tick.
        Click(900, 713);
        Run();
    }
};

TEST_F(EndGameScreenTest, ReachedFromTheTitleItRestartsTheTitleTune) {
    ReachTitle();
    ASSERT_TRUE(State().titleMusicOn);
    // The click tick only plays the button click, sound 1; the tune call comes on the following
    // entry tick.
    EXPECT_EQ(Click(900, 713), CallLog{"play 1"});
    Run();
    EXPECT_EQ(TakeCalls(), CallLog{"play 18"}) << "from the start, though it was playing";
    EXPECT_EQ(App().loadedPictures.back(), "Data/Gfx/EndGame");
    EXPECT_EQ(Pixel(0, 0), PictureColour("Data/Gfx/EndGame"));
}

TEST_F(EndGameScreenTest, ButtonEdgesAreOutside) {
    ReachEndPage();
    // Each probe lies on one edge of the button: x 448 and 576 on the left and right, y 691 and
    // 735 on the top and bottom. None of them may show the hover mark or leave the page.
    for (const auto& [x, y] : {std::pair{448, 713}, {576, 713}, {500, 691}, {500, 735}}) {
        Press(x, y);
        Run();
        EXPECT_FALSE(State().hoverShown) << x << "," << y;
        EXPECT_EQ(State().screen, Screen::EndGame) << x << "," << y;
        // The press is released before the next probe, so each probe starts with the button up.
        Release();
    }
    // One pixel inside the left and bottom edges, the hover mark appears. It is drawn at a fixed
    // spot, not at the pointer.
    MoveTo(449, 734);
    Run();
    EXPECT_TRUE(State().hoverShown);
    EXPECT_EQ(State().hoverX, 416);
    EXPECT_EQ(State().hoverY, 652);
}

// Parameterised on the sound switch and instantiated with both false and true.
class QuitTest : public EndGameScreenTest, public ::testing::WithParamInterface<bool> {};

TEST_P(QuitTest, EndButtonLeadsStraightToQuitWhichReleasesEverythingOnce) {
    const bool soundOn = GetParam();
    ReachEndPage();
    State().soundOn = soundOn;
    State().titleMusicOn = true;
    State().level = 3;
    // With sound off the click tick makes no music call at all. With sound on it plays the click
    // and stops tune 18.
    EXPECT_EQ(Click(500, 713), soundOn ? (CallLog{"play 1", "stop 18"}) : CallLog{});
    EXPECT_EQ(State().screen, Screen::Quit);
    EXPECT_FALSE(State().screenEntering) << "the quit screen has no entry step";
    EXPECT_FALSE(State().titleMusicOn);
    EXPECT_EQ(State().level, 1);
    EXPECT_EQ(Pixel(0, 0), 0xFF000000u) << "the frame before quitting is black";
    // Quitting takes two ticks. The click tick switches the screen and resets the level and the
    // music flag, and the release only happens on the next Run.
    EXPECT_FALSE(App().IsShuttingDown());
    EXPECT_EQ(FreeAllSoundsCount(), 0);

    Run();
    // Stopping and unloading do not depend on the sound switch; the application's
    // shut-down stops the songs once more.
    EXPECT_EQ(TakeCalls(), (CallLog{"stopall", "unloadall", "stopall"}));
    EXPECT_EQ(FreeAllSoundsCount(), 1);
    Board& board = GetBoard();
    // Every picture the board holds must be null after the release.
    for (const auto* image :
         {board.background.get(), board.ovalImage.get(), board.ringImage.get(),
          board.buttonImage.get(), board.spritesImage.get(), board.rocketImage.get(),
          board.bannersImage.get(), board.statusImage.get()})
        EXPECT_EQ(image, nullptr);
    EXPECT_EQ(App().smallFont, nullptr);
    EXPECT_EQ(App().largeFont, nullptr);
    EXPECT_TRUE(App().IsShuttingDown());

    // Should the board be updated again before the application goes, nothing repeats.
    Run(3);
    EXPECT_EQ(FreeAllSoundsCount(), 1);
    EXPECT_TRUE(TakeCalls().empty());
}

INSTANTIATE_TEST_SUITE_P(SoundOnAndOff, QuitTest, ::testing::Bool());

} // namespace
} // namespace front
