// The title menu, and the buttons of the pages that lead back to it.
#include "FrontFixture.h"

namespace front {
namespace {

using TitleScreenTest = FrontFixture;

// The vertical middle of the button row. The tests below find y 692..734 inside a button and 691
// and 735 outside it.
constexpr int kRowY = 713;
// The y at which every button's hover mark is expected.
constexpr int kMarkY = 652;

// One button per case. A button spans left..left+128 and both edges count as outside. markX is
// where its hover mark goes, pressCalls are the sound calls made by the click itself, and
// targetPicture is loaded on the target screen's first tick.
struct RowButtonCase {
    Screen screen;
    int left;
    int markX;
    Screen target;
    CallLog pressCalls;
    const char* targetPicture;
};

// The five title buttons start at 64 and sit 192 pixels apart. Only the first one also stops tune
// 18 before the click sound.
const RowButtonCase kTitleButtons[] = {
    {Screen::Title, 64, 32, Screen::Select, {"stop 18", "play 1"}, "Data/Gfx/Select"},
    {Screen::Title, 256, 225, Screen::Options, {"play 1"}, "Data/Gfx/Options"},
    {Screen::Title, 448, 416, Screen::Help, {"play 1"}, "Data/Gfx/Help"},
    {Screen::Title, 640, 609, Screen::Credits, {"play 1"}, "Data/Gfx/Credits"},
    {Screen::Title, 832, 800, Screen::EndGame, {"play 1"}, "Data/Gfx/EndGame"},
};

// Each page's back button uses the title's middle slot at 448.
const RowButtonCase kPageButtons[] = {
    {Screen::Options, 448, 416, Screen::Title, {"play 1"}, "Data/Gfx/Title"},
    {Screen::Help, 448, 416, Screen::Title, {"play 1"}, "Data/Gfx/Title"},
    {Screen::Credits, 448, 416, Screen::Title, {"play 1"}, "Data/Gfx/Title"},
};

TEST_F(TitleScreenTest, EachButtonClicksAndLeadsToItsScreen) {
    ReachTitle();
    std::vector<RowButtonCase> cases(std::begin(kTitleButtons), std::end(kTitleButtons));
    cases.insert(cases.end(), std::begin(kPageButtons), std::end(kPageButtons));
    for (const RowButtonCase& c : cases) {
        SCOPED_TRACE(c.left);
        // This is set on every pass, so the Select case always finds the title tune on and expects
        // its stop call.
        State().titleMusicOn = true;
        Enter(c.screen);
        // The click at the button's middle returns only the calls made during that tick. The
        // target's picture is loaded on the Run after it.
        EXPECT_EQ(Click(c.left + 64, kRowY), c.pressCalls);
        EXPECT_EQ(State().screen, c.target);
        EXPECT_TRUE(State().screenEntering);
        EXPECT_FALSE(GetBoard().leftDown) << "the button consumed the press";
        Run();
        EXPECT_EQ(App().loadedPictures.back(), c.targetPicture);
    }
}

TEST_F(TitleScreenTest, ButtonEdgesAreOutsideAndOnlyTheInsideShowsTheHoverMark) {
    ReachTitle();
    std::vector<RowButtonCase> cases(std::begin(kTitleButtons), std::end(kTitleButtons));
    cases.insert(cases.end(), std::begin(kPageButtons), std::end(kPageButtons));
    for (const RowButtonCase& c : cases) {
        Enter(c.screen);
        const int middle = c.left + 64;
        // The side edges at the row's middle height, plus one pixel above and below the inside
        // band 692..734.
        for (const auto& [x, y] :
             {std::pair{c.left, kRowY}, {c.left + 128, kRowY}, {middle, 691}, {middle, 735}}) {
            Press(x, y);
            Run();
            EXPECT_FALSE(State().hoverShown) << x << "," << y;
            EXPECT_EQ(State().screen, c.screen) << x << "," << y;
            // A press outside every button is not consumed, so leftDown stays set until Release.
            EXPECT_TRUE(GetBoard().leftDown) << "the press stays pending";
            Release();
        }
        // The innermost points each show the mark at markX, kMarkY. Moving the pointer is enough
        // and no press is needed.
        for (const auto& [x, y] :
             {std::pair{c.left + 1, kRowY}, {c.left + 127, kRowY}, {middle, 692}, {middle, 734}}) {
            MoveTo(x, y);
            Run();
            EXPECT_TRUE(State().hoverShown) << x << "," << y;
            EXPECT_EQ(State().hoverX, c.markX);
            EXPECT_EQ(State().hoverY, kMarkY);
        }
    }
}

TEST_F(TitleScreenTest, RightAndMiddlePressesNeverTriggerAButton) {
    ReachTitle();
    // Codes -1 and 3 must leave the title as it is. Code 2 acts as a left press on the Help
    // button, since x 500 is inside 448..576.
    for (int clickCode : {-1, 3}) {
        Press(500, kRowY, clickCode);
        Run();
        Release(clickCode);
        EXPECT_EQ(State().screen, Screen::Title) << "code " << clickCode;
    }
    Press(500, kRowY, 2);
    Run();
    EXPECT_EQ(State().screen, Screen::Help) << "a double click is a left press";
}

TEST_F(TitleScreenTest, HoverMarkIsDrawnUnderTheButtonThePointerIsOn) {
    ReachTitle();
    MoveTo(300, 700);
    Run();
    // The title picture fills (0, 0). For the button at 256 the oval starts at x 225, and the
    // pixel just left of it is opaque black.
    EXPECT_EQ(Pixel(0, 0), PictureColour("Data/Gfx/Title"));
    EXPECT_EQ(Pixel(225, kMarkY), PictureColour("Data/Gfx/Oval"));
    EXPECT_EQ(Pixel(224, kMarkY), 0xFF000000u);
    // At y 600 the pointer is above the row, so no mark is drawn and black shows where it was.
    MoveTo(300, 600);
    Run();
    EXPECT_EQ(Pixel(225, kMarkY), 0xFF000000u);
}

TEST_F(TitleScreenTest, TitleTuneStartsOnceAndAgainOnlyAfterSomethingStoppedIt) {
    ReachTitle();
    EXPECT_EQ(TakeCalls().back(), "play 18");
    EXPECT_TRUE(State().titleMusicOn);
    // Going to Options and back while titleMusicOn is set makes no calls.
    Enter(Screen::Options);
    Enter(Screen::Title);
    EXPECT_TRUE(TakeCalls().empty()) << "still playing from before";

    // Start stops the tune and clears titleMusicOn, so the next entry to the title plays 18 again.
    EXPECT_EQ(Click(100, kRowY), (CallLog{"stop 18", "play 1"}));
    EXPECT_FALSE(State().titleMusicOn);
    Enter(Screen::Title);
    EXPECT_EQ(TakeCalls(), CallLog{"play 18"});
    EXPECT_TRUE(State().titleMusicOn);
}

TEST_F(TitleScreenTest, WithoutSoundNothingIsStartedOrStopped) {
    ReachTitle();
    // With soundOn false, no click and no screen entry makes a sound call. That includes the Start
    // button's stop.
    State().soundOn = false;
    State().titleMusicOn = false;
    Enter(Screen::Title);
    EXPECT_FALSE(State().titleMusicOn);
    for (int x : {100, 300, 500, 700, 900}) {
        Enter(Screen::Title);
        TakeCalls();
        EXPECT_TRUE(Click(x, kRowY).empty()) << x;
        Run();
        EXPECT_TRUE(TakeCalls().empty()) << "entering the screen of button " << x;
    }
}

TEST_F(TitleScreenTest, EntryResetsLevelOnlyWithoutAutoContinueAndEndsPause) {
    ReachTitle();
    // Entry clears paused in both passes, but only resets level to 1 when autoContinue is false.
    for (bool autoContinue : {true, false}) {
        State().autoContinue = autoContinue;
        State().level = 3;
        State().paused = true;
        Enter(Screen::Title);
        EXPECT_EQ(State().level, autoContinue ? 3 : 1);
        EXPECT_FALSE(State().paused);
    }
}

TEST_F(TitleScreenTest, StartButtonHidesTheMarkerAndResetsItsPosition) {
    ReachTitle();
    // Non-zero values with the blink on, so the test shows that Start puts the marker at 0, 0 and
    // stops the blink.
    State().markerX = 256;
    State().markerY = 160;
    State().markerBlink = true;
    Click(100, kRowY);
    EXPECT_EQ(State().markerX, 0);
    EXPECT_EQ(State().markerY, 0);
    EXPECT_FALSE(State().markerBlink);
}

} // namespace
} // namespace front
