/*
 * Tests of creature rules: the plain checks BlocksCreature and CreaturesOverlap, and, through the
 * play fixture, spawning from start codes, walking and turning back, arrows turned by kind 5,
 * chutes and tubes outside play, and draw-list order. The fixture tests empty the room, place
 * tiles and creatures by cell, advance with Steps or Run, then read slots and tiles back.
 */
#include "PlayFixture.h"

#include "game/play/Creatures.h"
#include "game/play/Tiles.h"

namespace {

using CreaturesTest = PlayFixture;

// Kind, direction, tested code, whether it blocks.
struct BlockCase {
    int kind;
    int32_t dir;
    int code;
    bool blocks;
};

} // namespace

TEST(CreatureRules, BlockingByKindAndDirection) {
    // In this table, kinds 1 and 2 pass only the solid block of their own number. A tube top lets
    // kind 1 in only going up. The home and unused codes block none of the kinds tried.
    const BlockCase cases[] = {
        {1, kDirRight, SolidBlock(1), false},
        {1, kDirRight, SolidBlock(2), true},
        {2, kDirLeft, SolidBlock(2), false},
        {2, kDirLeft, SolidBlock(4), true},
        {4, kDirUp, SolidBlock(3), true},
        {3, kDirDown, SolidBlock(3) + 1, false},
        {1, kDirUp, kTileTubeTop, false},
        {1, kDirDown, kTileTubeTop, true},
        {5, kDirRight, kTileTubeTop, true},
        {3, kDirUp, kTileChuteExit, true},
        {2, kDirRight, 32, true},
        {2, kDirRight, 34, true},
        {2, kDirRight, 33, false},
        {1, kDirDown, kTileWall, true},
        {5, kDirRight, Converter(1), true},
        {5, kDirUp, Converter(4), true},
        {5, kDirRight, Converter(2), false},
        {1, kDirRight, Converter(1), false},
        {5, kDirLeft, SolidBlock(1), true},
        {4, kDirRight, kTileHome, false},
        {5, kDirRight, kTileHome, false},
        {1, kDirRight, kTileUnused, false},
    };
    for (const BlockCase& c : cases) {
        EXPECT_EQ(BlocksCreature(c.kind, c.dir, c.code), c.blocks)
            << "kind " << c.kind << " dir " << c.dir << " code " << c.code;
    }
}

TEST(CreatureRules, OverlapIsStrictOnEveryEdge) {
    // Boxes span x + 2 .. x + 30 and y + 10 .. y + 22.
    EXPECT_TRUE(CreaturesOverlap(0, 0, 27, 0, true));
    EXPECT_FALSE(CreaturesOverlap(0, 0, 28, 0, true));
    EXPECT_FALSE(CreaturesOverlap(0, 0, -28, 0, true));
    // Boxes are 12 high, so a vertical offset of 11 overlaps while 12 and -12 only touch.
    EXPECT_TRUE(CreaturesOverlap(0, 0, 0, 11, true));
    EXPECT_FALSE(CreaturesOverlap(0, 0, 0, 12, true));
    EXPECT_FALSE(CreaturesOverlap(0, 0, 0, -12, true));
    // With the last argument false, even identical positions are not an overlap.
    EXPECT_FALSE(CreaturesOverlap(0, 0, 0, 0, false));
}

TEST_F(CreaturesTest, SpawningFillsFourSlotsPerKindAndLeavesAFifthOnTheGrid) {
    StartLevel(1);
    EmptyRoom();
    // Five kind-1 start codes facing right and one kind-3 code with no direction.
    for (int column = 1; column <= 5; ++column)
        SetTile(column, 2, 96 + 12);
    // This lands in slot 8. With four slots per kind, that is the first slot of kind 3.
    SetTile(7, 2, 144 + 1);
    SpawnCreatures(State());
    EXPECT_EQ(State().toSave, 5);
    for (int slot = 0; slot < 4; ++slot) {
        EXPECT_TRUE(Slot(slot).active);
        EXPECT_EQ(Slot(slot).dir, kDirRight);
        // Slot n stands on column n + 1, and each creature starts at the animation frame equal to
        // its slot.
        EXPECT_EQ(Slot(slot).x, CellToPixel(slot + 1));
        EXPECT_EQ(Slot(slot).cel, 100);
        EXPECT_EQ(Slot(slot).animFrame, slot);
    }
    EXPECT_EQ(Tile(5, 2), 108) << "the fifth stays as a picture";
    EXPECT_EQ(Tile(1, 2), kTileFloor);
    EXPECT_TRUE(Slot(8).active);
    EXPECT_EQ(Slot(8).dir, kDirNone);

    // The one without a direction stands still but still blocks the others.
    Steps(40);
    EXPECT_EQ(Slot(8).x, CellToPixel(7));
    EXPECT_EQ(Slot(8).y, CellToPixel(2));
    EXPECT_LT(Slot(3).x, CellToPixel(6)) << "turned back by the still one";
    EXPECT_GE(Slot(8).cel, 148) << "drawn with its own cels";
    EXPECT_LE(Slot(8).cel, 151);
}

TEST_F(CreaturesTest, HeadOnCreaturesBothTurnBackInTheSameStepPair) {
    StartLevel(1);
    EmptyRoom();
    const int left = AddCreature(1, 2, 5, kDirRight);
    const int right = AddCreature(2, 5, 5, kDirLeft);
    // 96 pixels apart; the boxes touch when 27 apart: after 35 steps each.
    Steps(34);
    EXPECT_EQ(Slot(left).dir, kDirRight);
    EXPECT_EQ(Slot(right).dir, kDirLeft);
    Steps(1);
    EXPECT_EQ(Slot(left).dir, kDirLeft);
    EXPECT_EQ(Slot(right).dir, kDirRight);
    EXPECT_EQ(Slot(right).x - Slot(left).x, 28);
}

TEST_F(CreaturesTest, CreatureTouchingTwoOthersIsPushedBackTwoPixels) {
    StartLevel(1);
    EmptyRoom();
    // Two still creatures just above the walker's head, both already touching it (as
    // after a chute or a tube has brought them together).
    const int walker = AddCreature(1, 5, 5, kDirUp);
    AddCreature(2, 4, 5, kDirNone);
    // Moved 14 across and 10 up from their cells, both boxes overlap the walker's, because 14 < 28
    // and 10 < 12.
    Slot(4).x += 14;
    Slot(4).y -= 10;
    AddCreature(2, 5, 5, kDirNone);
    Slot(5).x -= 14;
    Slot(5).y -= 10;
    Steps(1);
    // One pixel up, then one pixel back for each creature touched.
    EXPECT_EQ(Slot(walker).y, CellToPixel(5) + 1);
    // Being pushed back also reverses the walker.
    EXPECT_EQ(Slot(walker).dir, kDirDown);
}

TEST_F(CreaturesTest, BlockedGoingUpShowsOnePixelInsideForOneStep) {
    StartLevel(1);
    EmptyRoom();
    SetTile(3, 2, kTileWall);
    const int slot = AddCreature(1, 3, 3, kDirUp);
    // The first step goes one pixel up, into y - 1. The second tests the wall cell, stays put and
    // reverses. The third moves back down onto the cell.
    Steps(1);
    EXPECT_EQ(Slot(slot).y, CellToPixel(3) - 1);
    Steps(1);
    EXPECT_EQ(Slot(slot).y, CellToPixel(3) - 1) << "tested in the wall cell, not moved";
    EXPECT_EQ(Slot(slot).dir, kDirDown);
    Steps(1);
    EXPECT_EQ(Slot(slot).y, CellToPixel(3));
}

TEST_F(CreaturesTest, KzubboTurnsArrowsAndColouredCreaturesUseThemUp) {
    StartLevel(1);
    EmptyRoom();
    // Arrow tiles use the direction values themselves as codes, so this places an up arrow.
    SetTile(4, 3, kDirUp);
    const int kzubbo = AddCreature(5, 3, 3, kDirRight);
    // 32 steps carry kind 5 one cell right, aligned on the arrow. The next step reads the arrow.
    Steps(32);
    EXPECT_EQ(Slot(kzubbo).x, CellToPixel(4));
    const std::vector<int> sounds = Steps(1);
    EXPECT_EQ(Slot(kzubbo).dir, kDirUp);
    EXPECT_EQ(Tile(4, 3), kDirRight) << "up turned a quarter clockwise";
    EXPECT_EQ(sounds, std::vector<int>{int(SoundId::Rotate)});

    // A creature arriving later follows the turned arrow and removes it.
    Steps(40);
    // This creature is placed on the arrow's cell, so it is aligned there on its first step.
    const int follower = AddCreature(1, 4, 3, kDirDown);
    Steps(1);
    EXPECT_EQ(Slot(follower).dir, kDirRight);
    EXPECT_EQ(Tile(4, 3), kTileFloor);
}

TEST_F(CreaturesTest, ArrowsAreTakenOnlyByAlignedCreatures) {
    StartLevel(1);
    EmptyRoom();
    const int slot = AddCreature(1, 3, 3, kDirRight);
    Steps(1);
    // Placed under the creature once it has left the aligned position.
    SetTile(3, 3, kDirDown);
    // After leaving the aligned spot, ten more steps on the arrow neither turn the creature nor
    // use up the arrow.
    Steps(10);
    EXPECT_EQ(Slot(slot).dir, kDirRight);
    EXPECT_EQ(Tile(3, 3), kDirDown);
}

TEST_F(CreaturesTest, OutsidePlayNobodyWalksButChutesAndTubesCarry) {
    StartLevel(1);
    EmptyRoom();
    State().phase = LevelPhase::TimeUp;
    const int walker = AddCreature(1, 3, 3, kDirRight);
    SetTile(6, 3, kTileChuteTop);
    SetTile(6, 4, kTileChuteShaft);
    SetTile(6, 5, kTileChuteExit);
    const int slider = AddCreature(2, 6, 3, kDirRight);
    SetTile(9, 5, kTileTubeTop);
    SetTile(9, 6, kTileTubeBottom);
    const int rider = AddCreature(3, 9, 6, kDirLeft);
    // Run drives a whole tick in the TimeUp phase. The walker stays put while the slider drops 2
    // pixels and the rider climbs 4, and the Tube sound comes before Slide.
    const std::vector<int> sounds = Run(1);
    EXPECT_EQ(Slot(walker).x, CellToPixel(3));
    EXPECT_EQ(Slot(slider).y, CellToPixel(3) + 2);
    EXPECT_EQ(Slot(slider).dir, kDirDown);
    EXPECT_EQ(Slot(slider).cel, 136);
    EXPECT_EQ(Slot(rider).y, CellToPixel(6) - 4);
    EXPECT_EQ(Slot(rider).dir, kDirUp);
    EXPECT_EQ(Slot(rider).cel, 161);
    EXPECT_EQ(sounds, (std::vector<int>{int(SoundId::Tube), int(SoundId::Slide)}));
    // The slide ends in the exit cell, whatever the phase.
    Run(40);
    EXPECT_EQ(PixelToCell(Slot(slider).y), 5);
}

TEST_F(CreaturesTest, DrawListIsSortedByYKeepingSlotOrderOnOneRow) {
    StartLevel(1);
    EmptyRoom();
    AddCreature(1, 2, 9, kDirNone);
    AddCreature(1, 4, 3, kDirNone);
    AddCreature(2, 6, 3, kDirNone);
    AddCreature(5, 8, 1, kDirNone);
    BuildDrawList(State());
    const auto& list = State().drawList;
    // Inactive entries (y 0) sort first; then y 32, 96, 96, 288.
    int previousY = -1;
    for (const DrawEntry& entry : list) {
        EXPECT_GE(entry.y, previousY);
        previousY = entry.y;
    }
    // Row 1 (y 32) comes first, then the two row-3 creatures in slot order with kind 1 before kind
    // 2, then row 9. Four active entries after 16 inactive ones take indices 16..19.
    EXPECT_EQ(list[16].x, CellToPixel(8));
    EXPECT_EQ(list[17].x, CellToPixel(4));
    EXPECT_EQ(list[18].x, CellToPixel(6));
    EXPECT_EQ(list[19].x, CellToPixel(2));
}
