// The way through the level map into play and back out to the front end.
#include "FrontFixture.h"

#include "game/Passcodes.h"
#include "game/play/Levels.h"
#include "game/play/PlayFrame.h"
#include "game/play/Tiles.h"

#include "graphics/ImageFont.h"
#include "graphics/StandaloneFontHost.h"

#include <memory>
#include <string>

namespace front {
namespace {

constexpr int kRowY = 713;
constexpr int kMapTicks = 501;
// Panel title button of play.
constexpr int kPanelX = 900;
constexpr int kPanelTitleY = 656;

class LevelFlowTest : public FrontFixture {
  protected:
    // Runs the level map until play has run its entry step.
    void RunMapIntoPlay() {
        // The map's entry tick, its 501 ticks and play's entry tick.
        EXPECT_TRUE(
            RunUntil([] { return gameState.screen == Screen::Play && !gameState.screenEntering; },
                     kMapTicks + 2))
            << "play never started";
    }
    // Wins the level in play and lifts the rocket off the screen, where a click continues.
    void WinAndLiftTheRocket() {
        State().toSave = 0;
        Run();
        ASSERT_EQ(State().phase, LevelPhase::Complete);
        State().rocketRise = State().homeY + 80 + 160;
        Run();
    }
    void ExpectPlayOfLevel(int level) {
        EXPECT_EQ(State().screen, Screen::Play);
        EXPECT_EQ(State().level, level);
        EXPECT_EQ(App().loadedPictures.back(), PlanetPicture(level));
        ASSERT_NE(LevelLayout(level), nullptr);
        // The layout, with floor where a creature was placed on its start code.
        PlayGrid expected = *LevelLayout(level);
        for (const Creature& creature : State().creatures)
            if (creature.active) expected[CellIndex(creature.x >> 5, creature.y >> 5)] = kTileFloor;
        EXPECT_EQ(State().playGrid, expected) << "level " << level;
        EXPECT_EQ(State().phase, LevelPhase::Intro);
    }
};

TEST_F(LevelFlowTest, StartButtonShowsTheBlinkingRingThenPlaysTheLevel) {
    ReachTitle();
    Click(100, kRowY);
    Run();
    EXPECT_EQ(TakeCalls(), CallLog{"play 15"});
    EXPECT_EQ(Pixel(0, 0), PictureColour("Data/Gfx/Select"));
    EXPECT_EQ(Pixel(192, 256), 0xFF000000u) << "the ring starts hidden";
    Run(21);
    ASSERT_TRUE(State().markerBlink);
    EXPECT_EQ(Pixel(192, 256), PictureColour("Data/Gfx/Ring"));
    // Only the splash has asked for a screen mode so far.
    const size_t modeRequests = App().modeRequests.size();
    EXPECT_EQ(modeRequests, 1u);

    RunMapIntoPlay();
    ExpectPlayOfLevel(1);
    // Each tick of play asks for the mode of the options; the side button's change shows
    // on the next tick.
    EXPECT_EQ(App().modeRequests.size(), modeRequests + 1);
    EXPECT_EQ(App().modeRequests.back(), (ModeRequest{false, false}));
    State().fullScreen = false;
    Run();
    EXPECT_EQ(App().modeRequests.back(), (ModeRequest{true, false}));
}

// The sound switch stays on (play and demos go on alike), but the light and the title say
// that nothing can be heard.
TEST_F(LevelFlowTest, WithoutAnAudioDeviceTheTitleSaysWhyAndTheSoundLightIsOff) {
    Quilo::StandaloneFontHost fontHost;
    ReachTitle();
    App().smallFont = std::make_unique<Quilo::ImageFont>(&fontHost, std::string(ZUBBOS_DATA_DIR) +
                                                                        "/fonts/Foo24.txt");
    auto whiteInNoteRows = [this] {
        int white = 0;
        for (int y = 8; y < 40; ++y)
            for (int x = 0; x < 1024; ++x)
                if (Pixel(x, y) == 0xFFFFFFFFu) ++white;
        return white;
    };
    for (bool deviceOpen : {true, false}) {
        SCOPED_TRACE(deviceOpen);
        SetSoundDeviceOpen(deviceOpen);
        Enter(Screen::Title);
        Redraw();
        EXPECT_EQ(whiteInNoteRows() > 0, !deviceOpen);
    }
    Click(100, kRowY);
    RunMapIntoPlay();
    ASSERT_TRUE(State().soundOn);
    EXPECT_EQ(Pixel(906, 512), CelColour(140)) << "the light is off";
    SetSoundDeviceOpen(true);
    Run();
    EXPECT_EQ(Pixel(906, 512), CelColour(141));
}

TEST_F(LevelFlowTest, AModeChangeByKeyOpensPlayInItAndHoldsThere) {
    ReachTitle();
    // Alt+Enter on the title: a window.
    App().ChangeDisplayMode(true);
    EXPECT_FALSE(State().fullScreen);
    Click(100, kRowY);
    RunMapIntoPlay();
    EXPECT_EQ(App().modeRequests.back(), (ModeRequest{true, false})) << "play opens in it";
    // Alt+Enter during play: full screen, and play keeps asking for it.
    App().ChangeDisplayMode(false);
    EXPECT_TRUE(State().fullScreen);
    Run(3);
    EXPECT_EQ(App().modeRequests.back(), (ModeRequest{false, false}));
    EXPECT_TRUE(State().fullScreen);
}

TEST_F(LevelFlowTest, WonLevelLeadsToTheNextMapOrAfterTheLastToTheEndPage) {
    struct Case {
        int level;
        CallLog clickCalls;
        Screen next;
        int32_t nextLevel;
        CallLog entryCalls;
        int markerX;
        int markerY;
    };
    const Case cases[] = {
        {1, {"stop 10", "play 1"}, Screen::Select, 2, {"play 15"}, 256, 160},
        {2, {"stop 10", "play 1"}, Screen::Select, 3, {"play 15"}, 224, 64},
        // After the last level: no click, and the launch sound plays on.
        {3, {}, Screen::EndGame, 3, {"play 18"}, 0, 0},
    };
    ReachTitle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        State().level = c.level;
        Click(100, kRowY);
        RunMapIntoPlay();
        WinAndLiftTheRocket();
        EXPECT_EQ(Click(400, 400), c.clickCalls);
        EXPECT_EQ(State().screen, c.next);
        EXPECT_EQ(State().level, c.nextLevel);
        TakeCalls();
        Run();
        EXPECT_EQ(TakeCalls(), c.entryCalls);
        if (c.next == Screen::Select) {
            EXPECT_EQ(State().markerX, c.markerX);
            EXPECT_EQ(State().markerY, c.markerY);
        }
        Enter(Screen::Title);
    }
}

TEST_F(LevelFlowTest, LeavingPlayForTheTitleRestartsTheTuneAndKeepsTheReachedLevel) {
    struct Case {
        bool lost; // else the panel's title button
        bool autoContinue;
        CallLog leaveCalls;
        int32_t levelAfter;
    };
    const Case cases[] = {
        {true, true, {}, 2},
        {false, true, {"stopall", "play 1"}, 2},
        {false, false, {"stopall", "play 1"}, 1},
    };
    ReachTitle();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.lost) + " " + std::to_string(c.autoContinue));
        State().autoContinue = c.autoContinue;
        State().level = 2;
        Click(100, kRowY);
        RunMapIntoPlay();
        Run();
        if (c.lost) {
            // The second time-up banner has been up for 350 ticks.
            State().phase = LevelPhase::TimeUpEnd;
            GetBoard().timers[int(PlayTimer::Banners)].mark -= 351;
            TakeCalls();
            Run();
            EXPECT_TRUE(TakeCalls().empty());
        } else {
            EXPECT_EQ(Click(kPanelX, kPanelTitleY), c.leaveCalls);
        }
        EXPECT_EQ(State().screen, Screen::Title);
        Run();
        EXPECT_EQ(TakeCalls(), CallLog{"play 18"}) << "play stopped the title tune";
        EXPECT_EQ(State().level, c.levelAfter);
        Click(100, kRowY);
        RunMapIntoPlay();
        ExpectPlayOfLevel(c.levelAfter);
        Enter(Screen::Title);
    }
}

TEST_F(LevelFlowTest, AfterAWinThePanelTitleButtonAndStartContinueAtTheNextLevel) {
    ReachTitle();
    Click(100, kRowY);
    RunMapIntoPlay();
    WinAndLiftTheRocket();
    Click(400, 400);
    RunMapIntoPlay();
    ExpectPlayOfLevel(2);
    Run();
    Click(kPanelX, kPanelTitleY);
    Run();
    ASSERT_EQ(State().screen, Screen::Title);
    Click(100, kRowY);
    RunMapIntoPlay();
    ExpectPlayOfLevel(2);
}

TEST_F(LevelFlowTest, WithEveryPictureMissingTheGameStillRunsThroughAndDrawsBlack) {
    App().picturesMissing = true;
    ReachTitle();
    Click(300, kRowY);
    Run();
    for (int32_t digit : kPasscodes[1])
        Click(366 + 64 * (digit - 1) + 16, 496);
    RunMapIntoPlay();
    ExpectPlayOfLevel(3);
    Run(400);
    EXPECT_EQ(Pixel(0, 0), 0xFF000000u);
    Click(kPanelX, kPanelTitleY);
    Run();
    Click(900, kRowY);
    Run();
    Click(500, kRowY);
    Run();
    EXPECT_TRUE(App().IsShuttingDown());
}

TEST_F(LevelFlowTest, FirstPasscodeFromAFreshBoardLeadsToPlayOfLevelTwo) {
    ReachTitle();
    Click(300, kRowY);
    Run();
    ASSERT_EQ(State().screen, Screen::Options);
    for (int32_t digit : kPasscodes[0])
        Click(366 + 64 * (digit - 1) + 16, 496);
    EXPECT_EQ(State().screen, Screen::Select);
    Run();
    EXPECT_EQ(State().markerX, 256) << "the ring is on level 2";
    EXPECT_EQ(State().markerY, 160);
    RunMapIntoPlay();
    ExpectPlayOfLevel(2);
    EXPECT_EQ(TakeCalls().back(), "play 13") << "the level-start prompt";
}

} // namespace
} // namespace front
