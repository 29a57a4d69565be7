/*
 * Tests of the level map. EnterMap makes a fresh session and sets Select as the entering screen,
 * so the first Tick runs the map's entry: it plays the select sound and places the blinking ring
 * for the level. The map stays for 501 ticks, ignoring any press, and drops the press when play
 * starts on the tick after.
 */
#include "PlayFixture.h"

namespace {

class LevelMapTest : public PlayFixture {
  protected:
    // A session that shows the level map for `level` on its first tick.
    void EnterMap(int level) {
        session_ = std::make_unique<PlaySession>(PlaySessionOptions{level, false, false});
        State().screen = Screen::Select;
        State().screenEntering = true;
    }
};

} // namespace

TEST_F(LevelMapTest, RingBlinksOnTheLevelAndPlayStartsAfter501Ticks) {
    EnterMap(1);
    EXPECT_EQ(Tick({}), std::vector<int>{int(SoundId::Select)});
    EXPECT_FALSE(State().screenEntering);
    EXPECT_EQ(State().markerX, 192);
    EXPECT_EQ(State().markerY, 256);
    EXPECT_FALSE(State().markerBlink);
    // The blink flips every 21 ticks: it is off for the entry tick and 20 more, on from the 22nd,
    // and off again 21 ticks later.
    Run(20);
    EXPECT_FALSE(State().markerBlink);
    Run(1);
    EXPECT_TRUE(State().markerBlink) << "changes phase every 21 ticks";
    Run(21);
    EXPECT_FALSE(State().markerBlink);

    // A press on the map does nothing and is dropped when play starts.
    using Kind = ScriptEvent::Kind;
    Tick({{0, Kind::Move, 300, 300}, {0, Kind::LeftDown}});
    // So far 1 + 20 + 1 + 21 + 1 = 44 ticks. 457 more make 501 on the map, and the 502nd starts
    // play.
    Run(500 - 43);
    EXPECT_EQ(State().screen, Screen::Select);
    EXPECT_TRUE(GetBoard().leftDown);
    Run(1);
    EXPECT_EQ(State().screen, Screen::Play);
    EXPECT_TRUE(State().screenEntering);
    EXPECT_FALSE(GetBoard().leftDown);
    Run(1);
    EXPECT_EQ(State().phase, LevelPhase::Intro) << "the level has started";
}

TEST_F(LevelMapTest, MarkerPositionsBeyondTheThreeLevels) {
    EnterMap(4);
    Tick({});
    EXPECT_EQ(State().markerX, 128);
    EXPECT_EQ(State().markerY, 32);
    // Set directly while on the map. The next tick must leave the marker where level 4 put it.
    State().level = 21;
    Tick({});
    EXPECT_EQ(State().markerX, 128) << "levels above 20 keep the last position";
    EXPECT_EQ(State().markerY, 32);
}
