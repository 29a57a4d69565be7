/*
 * Checks what each special tile does to a creature that reaches it. Each test places tiles and
 * creatures in an emptied room and runs creature steps. The tiles covered are coloured blocks,
 * converters, clocks, switches, transporters and home, plus the stage timing of sparkles, puffs,
 * breaking blocks and used converters. Results are read back from tile codes, creature slots, the
 * sparkle and puff arrays, and how often each sound started.
 */
#include "PlayFixture.h"

#include "game/play/Creatures.h"
#include "game/play/Tiles.h"

#include <algorithm>
#include <functional>

namespace {

using TileRulesTest = PlayFixture;

// Sound lists from Run and Steps hold every start in order, so a count shows how many times one
// sound began.
int Count(const std::vector<int>& sounds, SoundId id) {
    return int(std::count(sounds.begin(), sounds.end(), int(id)));
}

} // namespace

TEST_F(TileRulesTest, OwnColourBreaksItsBlockAndOthersPassOnlyOnceItBreaks) {
    StartLevel(1);
    EmptyRoom();
    // Both blocks are colour 1, two cells right of creatures on separate rows; only the creature
    // in row 3 has that colour.
    SetTile(5, 3, SolidBlock(1));
    SetTile(5, 6, SolidBlock(1));
    const int owner = AddCreature(1, 3, 3, kDirRight);
    const int other = AddCreature(2, 3, 6, kDirRight);
    // One cell short of the blocks, each tests them.
    const std::vector<int> sounds = Steps(32);
    // After 32 steps the owner's block is in a breaking stage, somewhere from SolidBlock(1)+1 to
    // +4.
    EXPECT_GE(Tile(5, 3), SolidBlock(1) + 1) << "breaking";
    EXPECT_LE(Tile(5, 3), SolidBlock(1) + 4);
    // Only the owner breaks a block, and only once.
    EXPECT_EQ(Count(sounds, SoundId::BreakBlock), 1);
    Steps(2);
    EXPECT_EQ(Slot(owner).dir, kDirRight);
    EXPECT_EQ(Slot(other).dir, kDirLeft) << "turned back by the whole block";

    // The owner walks on through the breaking stages; four stages later the block is
    // gone, and the breaking cell lets anyone through.
    Steps(40);
    EXPECT_GT(Slot(owner).x, CellToPixel(5));
    EXPECT_EQ(Tile(5, 3), kTileFloor);
    // A breaking stage (+2) is put in the other creature's row, and the creature is put back one
    // cell before it. This shows that any colour passes a block that is breaking.
    SetTile(5, 6, SolidBlock(1) + 2);
    Slot(other).x = CellToPixel(4);
    Slot(other).dir = kDirRight;
    Steps(40);
    EXPECT_GT(Slot(other).x, CellToPixel(5));
}

TEST_F(TileRulesTest, FirstCreatureUsesAConverterAndTheSecondWalksOver) {
    StartLevel(1);
    EmptyRoom();
    SetTile(5, 3, Converter(4));
    const int first = AddCreature(1, 4, 3, kDirRight);
    const int second = AddCreature(2, 2, 3, kDirRight);
    const std::vector<int> sounds = Steps(32);
    EXPECT_FALSE(Slot(first).active);
    // The converted creature takes slot 12 at the converter's cell, facing the way the old one
    // walked.
    EXPECT_TRUE(Slot(12).active) << "a colour-4 creature in the first free slot";
    EXPECT_EQ(Slot(12).x, CellToPixel(5));
    EXPECT_EQ(Slot(12).dir, kDirRight);
    // The puff index is the colour minus 1: colour 4 uses puffs[3], and colour 3 uses puffs[2] in
    // the next test.
    EXPECT_TRUE(State().puffs[3].active);
    EXPECT_GE(Tile(5, 3), kTileUsedConverter);
    EXPECT_LE(Tile(5, 3), kTileUsedConverterLast);
    EXPECT_EQ(Count(sounds, SoundId::EggHatch), 1);
    EXPECT_EQ(State().toSave, 99) << "converting saves nobody";

    // The converted creature is switched off so only the second walks on; 64 steps take it across
    // the used converter.
    Slot(12).active = false;
    Steps(64);
    EXPECT_TRUE(Slot(second).active) << "a used converter does nothing";
}

TEST_F(TileRulesTest, ConverterWithNoFreeSlotRemovesTheCreature) {
    StartLevel(1);
    EmptyRoom();
    // Four standing colour-3 creatures fill every slot of that kind, so the converter has nowhere
    // to put its result.
    for (int i = 0; i < 4; ++i)
        AddCreature(3, 2 + 2 * i, 8, kDirNone);
    SetTile(5, 3, Converter(3));
    const int walker = AddCreature(1, 4, 3, kDirRight);
    Steps(32);
    EXPECT_FALSE(Slot(walker).active);
    // With no creature made, no colour-3 puff starts either.
    EXPECT_FALSE(State().puffs[2].active);
    EXPECT_GE(Tile(5, 3), kTileUsedConverter);
    EXPECT_EQ(State().toSave, 99);
}

TEST_F(TileRulesTest, ClocksAddTimeUpToTheCap) {
    struct ClockCase {
        bool harder;
        int kind;
        int before;
        int after;
    };
    // In these cases a clock adds 30 in normal play (50 becomes 80, while 80 and 95 cap at 99) and
    // 25 in harder play (50 becomes 75). Kind 5 gains nothing and gets the rotate sound instead of
    // the time sound, yet still clears the clock.
    const ClockCase cases[] = {
        {false, 1, 80, 99}, {false, 2, 95, 99}, {false, 3, 50, 80},
        {true, 4, 50, 75},  {false, 5, 50, 50},
    };
    for (const ClockCase& c : cases) {
        SCOPED_TRACE(c.before);
        StartLevel(1, c.harder);
        EmptyRoom();
        SetTile(4, 3, kTileClock);
        AddCreature(c.kind, 3, 3, kDirRight);
        State().countdown = c.before;
        const std::vector<int> sounds = Steps(32);
        EXPECT_EQ(Tile(4, 3), kTileFloor);
        EXPECT_EQ(State().countdown, c.after);
        EXPECT_EQ(Count(sounds, c.kind == 5 ? SoundId::Rotate : SoundId::Time), 1);
    }
}

TEST_F(TileRulesTest, SwitchesOpenTheirLevelsWallOrOnlyTurnUsed) {
    StartLevel(1);
    EmptyRoom();
    // The empty room has no wall here, so the level's two-cell vertical opening at (16,5) and
    // (16,6) is laid down for the switch to open.
    SetTile(16, 5, kTileWall);
    SetTile(16, 6, kTileWall);
    // Raw switch codes: the message below names the one at (4,8) as switch 2, which level 1 has no
    // opening for.
    SetTile(4, 3, 47);
    SetTile(4, 8, 48);
    AddCreature(1, 3, 3, kDirRight);
    AddCreature(2, 3, 8, kDirRight);
    const std::vector<int> sounds = Steps(32);
    EXPECT_EQ(Tile(4, 3), kTileUsedSwitch);
    EXPECT_EQ(Tile(16, 5), kTileOpenTop);
    EXPECT_EQ(Tile(16, 6), kTileOpenBottom);
    EXPECT_EQ(Tile(4, 8), kTileUsedSwitch) << "level 1 has no opening for switch 2";
    // Only the switch that opened a wall plays the pop sound.
    EXPECT_EQ(Count(sounds, SoundId::Pop), 1);
}

TEST_F(TileRulesTest, TransportersMoveToTheLastExitAndSetDirectionBySlot) {
    StartLevel(1);
    EmptyRoom();
    // Group 2 has two exits. The creature lands on (12,14), which is later in grid order than
    // (10,10).
    SetTile(4, 3, TransporterEntrance(2));
    SetTile(10, 10, TransporterExit(2));
    SetTile(12, 14, TransporterExit(2));
    const int first = AddCreature(2, 3, 3, kDirRight);
    const int second = AddCreature(2, 2, 3, kDirRight);
    Steps(32);
    EXPECT_EQ(Slot(first).x, CellToPixel(12));
    EXPECT_EQ(Slot(first).y, CellToPixel(14));
    // The exit direction depends on the creature's position in its group: position 0 leaves right,
    // position 1 leaves down.
    EXPECT_EQ(Slot(first).dir, kDirRight) << "position 0 in its group";
    EXPECT_TRUE(State().sparkles[3].active);
    EXPECT_EQ(State().sparkles[4].x, CellToPixel(12));
    Steps(32);
    EXPECT_EQ(Slot(second).dir, kDirDown) << "position 1 in its group";

    // An exit stops everyone, so the creature walks off the exit cell in its new way.
    EXPECT_TRUE(BlocksCreature(2, kDirLeft, TransporterExit(2)));
}

TEST_F(TileRulesTest, EntranceWithoutExitOnlySoundsEveryFrame) {
    StartLevel(1);
    EmptyRoom();
    SetTile(4, 3, TransporterEntrance(1));
    // The creature stands still on an entrance that has no exit: each tick plays the transport
    // sound and it never moves, so 5 ticks give 5 sounds.
    const int slot = AddCreature(1, 4, 3, kDirNone);
    const std::vector<int> sounds = Run(5);
    EXPECT_EQ(Count(sounds, SoundId::Transport), 5);
    EXPECT_EQ(Slot(slot).x, CellToPixel(4));
    EXPECT_EQ(Slot(slot).y, CellToPixel(3));
}

TEST_F(TileRulesTest, HomeTakesColouredCreaturesButNotTheKzubbo) {
    StartLevel(1);
    EmptyRoom();
    for (int column = 6; column <= 7; ++column) {
        SetTile(column, 3, kTileHome);
        SetTile(column, 6, kTileHome);
    }
    // Two colour-3 creatures will reach home while only 1 is still to save; toSave stops at 0.
    State().toSave = 1;
    const int colour3 = AddCreature(3, 4, 3, kDirRight);
    // This standing creature is position 1 in the colour-3 group, so the next one added is
    // position 2.
    AddCreature(3, 9, 9, kDirNone);
    const int third = AddCreature(3, 4, 6, kDirNone);
    Slot(third).dir = kDirRight;
    const int kzubbo = AddCreature(5, 2, 6, kDirRight);
    const std::vector<int> sounds = Steps(64);
    EXPECT_FALSE(Slot(colour3).active);
    EXPECT_EQ(State().toSave, 0) << "and no lower than 0";
    EXPECT_TRUE(State().sparkles[6].active) << "position 0 uses the colour's first sparkle";
    EXPECT_TRUE(State().sparkles[8].active) << "position 2 uses its third";
    // Two colour-3 creatures go home, so Home3 starts twice; the kind-5 creature is not taken.
    EXPECT_EQ(Count(sounds, SoundId::Home3), 2);
    EXPECT_TRUE(Slot(kzubbo).active);
}

TEST_F(TileRulesTest, SparklesRunEightStagesAndPuffsSix) {
    StartLevel(1);
    EmptyRoom();
    State().sparkles[0] = {true, 64, 64, 0, 0};
    State().puffs[0] = {true, 64, 64, 0, 0};
    // Eleven ticks is one advance (period 10 plus 1), showing sparkle cel 40 and puff cel 71.
    Run(11);
    EXPECT_EQ(State().sparkles[0].cel, 40);
    EXPECT_EQ(State().puffs[0].cel, 71);
    // Five more advances make six for the puff, which ends it.
    Run(11 * 5);
    EXPECT_FALSE(State().puffs[0].active) << "ended by its sixth advance";
    EXPECT_EQ(State().puffs[0].cel, 70);
    EXPECT_TRUE(State().sparkles[0].active);
    // Two more advances make eight for the sparkle, which ends it.
    Run(11 * 2);
    EXPECT_FALSE(State().sparkles[0].active);
    EXPECT_EQ(State().sparkles[0].cel, 39);
}

// Every timed tile effect moves on one stage on exactly the frame after its period has
// passed (period P: frame P + 1 after the last), through all its stages to its end.
TEST_F(TileRulesTest, TimedEffectsAdvanceOnTheFrameAfterTheirPeriodToTheirEnd) {
    struct Case {
        const char* what;
        int period;
        std::function<void()> start;
        std::function<int()> look; // the stage shown now
        std::vector<int> stages;   // after each advance
    };
    // -1 stands for an inactive effect, so a stage list can end with the effect's removal.
    const auto sparkleCel = [this] {
        return State().sparkles[0].active ? State().sparkles[0].cel : -1;
    };
    const auto puffCel = [this] { return State().puffs[0].active ? State().puffs[0].cel : -1; };
    // Colour 2's breaking stages run from block+1 to block+4, then the cell becomes floor.
    const int block = SolidBlock(2);
    const Case cases[] = {
        {"sparkle",
         10,
         [this] {
             State().sparkles[0] = {true, 64, 64, 0, 0};
         },
         sparkleCel,
         {40, 41, 42, 43, 44, 45, 46, -1}},
        {"puff",
         10,
         [this] {
             State().puffs[0] = {true, 64, 64, 0, 0};
         },
         puffCel,
         {71, 72, 73, 74, 75, -1}},
        {"breaking block",
         15,
         [&] { SetTile(5, 5, block + 1); },
         [this] { return Tile(5, 5); },
         {block + 2, block + 3, block + 4, kTileFloor}},
        {"used converter",
         15,
         [this] { SetTile(5, 5, kTileUsedConverter); },
         [this] { return Tile(5, 5); },
         {kTileUsedConverter + 1, kTileUsedConverter + 2, kTileUsedConverter + 3,
          kTileUsedConverter + 4, kTileUsedConverter + 5, kTileUsedConverter + 6,
          kTileUsedConverterLast, kTileFloor}},
    };
    for (const Case& c : cases) {
        StartLevel(1);
        EmptyRoom();
        c.start();
        // The stage shown before any advance; it must hold through the period.
        int shown = c.look();
        for (size_t stage = 0; stage < c.stages.size(); ++stage) {
            // P ticks must leave the stage as it was, and tick P+1 must advance it. For a sparkle
            // (P = 10), that means a change on tick 11 of each round.
            Run(c.period);
            EXPECT_EQ(c.look(), shown) << c.what << ": early at stage " << stage;
            Run(1);
            shown = c.look();
            EXPECT_EQ(shown, c.stages[stage]) << c.what << ": stage " << stage;
        }
    }
}
