/*
 * Drives the play screen through pointer events and checks the player's tools. These cover
 * placing, turning and erasing arrows on the grid, picking tools from the palette, the pause,
 * sound, full-screen and title buttons on the side panel, and the exact pixel edges of those
 * buttons. Each test starts a level and empties the room, then clicks at pixels computed from cell
 * numbers or from the constants here.
 */
#include "PlayFixture.h"

#include "game/play/Tiles.h"

namespace {

using PlayerToolsTest = PlayFixture;

// The point 16 pixels past a cell's first pixel on each axis; clicks aimed at a cell use it.
constexpr int CellCentre(int cell) {
    return CellToPixel(cell) + 16;
}
// Palette buttons: tools 1-4 then the eraser, 32 pixels each from x = 816, y 368-400.
constexpr int PaletteX(int index) {
    // For example, index 4 is the eraser: 816 + 128 + 16 = 960, the middle of its button.
    return 816 + 32 * index + 16;
}
constexpr int kPaletteY = 384;
// The x of the side-panel buttons; the y constants below are one per button, 64 pixels apart.
constexpr int kPanelX = 900;
constexpr int kPauseY = 464;
constexpr int kSoundY = 528;
constexpr int kFullScreenY = 592;
constexpr int kTitleY = 656;

} // namespace

TEST_F(PlayerToolsTest, PlacingTurningAndErasingArrows) {
    StartLevel(1);
    EmptyRoom();
    SetTile(6, 6, kTileWall);
    SetTile(7, 6, 100); // a start code left on the grid

    EXPECT_EQ(Click(CellCentre(4), CellCentre(4)), std::vector<int>{int(SoundId::Put)});
    EXPECT_EQ(Tile(4, 4), kDirUp) << "the tool at level start";
    // The right button turns an existing arrow, here from up to right, with the rotate sound.
    EXPECT_EQ(Click(CellCentre(4), CellCentre(4), true), std::vector<int>{int(SoundId::Rotate)});
    EXPECT_EQ(Tile(4, 4), kDirRight);
    EXPECT_TRUE(Click(CellCentre(5), CellCentre(4), true).empty()) << "empty cell: silent";
    EXPECT_EQ(Tile(5, 4), kTileFloor);

    // Anything but floor or an arrow takes no click.
    EXPECT_TRUE(Click(CellCentre(6), CellCentre(6)).empty());
    EXPECT_TRUE(Click(CellCentre(7), CellCentre(6)).empty());
    EXPECT_EQ(Tile(6, 6), kTileWall);
    EXPECT_EQ(Tile(7, 6), 100);
    // x = 770 is right of the grid but left of the palette's 816, so the click hits nothing.
    EXPECT_TRUE(Click(770, 100).empty()) << "right of the playfield";

    // The eraser writes floor, and writes it again on an empty cell with the sound.
    EXPECT_EQ(Click(PaletteX(4), kPaletteY), std::vector<int>{int(SoundId::Click)});
    EXPECT_EQ(State().tool, 0);
    EXPECT_EQ(Click(CellCentre(4), CellCentre(4)), std::vector<int>{int(SoundId::Put)});
    EXPECT_EQ(Tile(4, 4), kTileFloor);
    EXPECT_EQ(Click(CellCentre(4), CellCentre(4)), std::vector<int>{int(SoundId::Put)});
}

TEST_F(PlayerToolsTest, CellUnderAWalkingCreatureCanBeWritten) {
    StartLevel(1);
    EmptyRoom();
    const int slot = AddCreature(1, 4, 4, kDirRight);
    Steps(3);
    Click(CellCentre(4), CellCentre(4));
    // The click still writes cell 4 after three steps, and the walking creature keeps the
    // direction it had.
    EXPECT_EQ(Tile(4, 4), kDirUp);
    EXPECT_EQ(Slot(slot).dir, kDirRight);
}

TEST_F(PlayerToolsTest, PaletteEdgesAreStrict) {
    struct EdgeCase {
        int x;
        int y;
        int tool;
    };
    // Traced from these cases, a palette button takes x from its left edge + 1 to + 31 and y from
    // 369 to 399. So 816 and 848 are edges and change nothing (tool stays 1), while 849 picks
    // index 1 (tool 2), 975 picks the eraser (0), 976 misses, and (900, 369) picks index 2 (tool
    // 3).
    const EdgeCase cases[] = {
        {848, kPaletteY, 1}, {849, kPaletteY, 2}, {816, kPaletteY, 1}, {975, kPaletteY, 0},
        {976, kPaletteY, 1}, {900, 368, 1},       {900, 369, 3},       {900, 400, 1},
    };
    for (const EdgeCase& c : cases) {
        StartLevel(1);
        EmptyRoom();
        Click(c.x, c.y);
        EXPECT_EQ(State().tool, c.tool) << c.x << "," << c.y;
    }
}

TEST_F(PlayerToolsTest, HeldPressActsOnceWhereThePointerArrives) {
    StartLevel(1);
    EmptyRoom();
    using Kind = ScriptEvent::Kind;
    // The press is held at (800, 200), which is over neither a cell nor a button.
    Tick({{0, Kind::Move, 800, 200}, {0, Kind::LeftDown}});
    Run(3);
    EXPECT_TRUE(GetBoard().leftDown) << "no step took it";
    // Still held, the pointer arrives on palette index 1, and the press acts there once (tool 2).
    Tick({{0, Kind::Move, PaletteX(1), kPaletteY}});
    EXPECT_EQ(State().tool, 2);
    Tick({{0, Kind::Move, CellCentre(3), CellCentre(3)}});
    EXPECT_EQ(Tile(3, 3), kTileFloor) << "the press was used by the palette";
}

TEST_F(PlayerToolsTest, WhilePausedOnlyThePanelButtonsWork) {
    StartLevel(1);
    EmptyRoom();
    const int slot = AddCreature(1, 4, 4, kDirRight);
    // The pause button answers with the click sound.
    EXPECT_EQ(Click(kPanelX, kPauseY), std::vector<int>{int(SoundId::Click)});
    ASSERT_TRUE(State().paused);
    const int x = Slot(slot).x;
    const int countdown = State().countdown;
    // While paused, grid clicks do nothing and are silent.
    EXPECT_TRUE(Click(CellCentre(8), CellCentre(8)).empty());
    EXPECT_EQ(Tile(8, 8), kTileFloor);
    // The palette is ignored too: index 2 would pick tool 3, but the tool stays at 1.
    Click(PaletteX(2), kPaletteY);
    EXPECT_EQ(State().tool, 1);
    // 400 paused ticks move neither the creature nor the countdown.
    Run(400);
    EXPECT_EQ(Slot(slot).x, x);
    EXPECT_EQ(State().countdown, countdown);

    // The sound and full-screen buttons still toggle while paused.
    Click(kPanelX, kSoundY);
    EXPECT_FALSE(State().soundOn);
    Click(kPanelX, kFullScreenY);
    EXPECT_TRUE(State().fullScreen);
    Click(kPanelX, kPauseY);
    EXPECT_FALSE(State().paused);
    Steps(2);
    // Once unpaused, two steps move the creature on to the right.
    EXPECT_GT(Slot(slot).x, x);
}

TEST_F(PlayerToolsTest, SoundButtonRestartsTheLevelTuneWhenNotPaused) {
    StartLevel(2);
    EmptyRoom();
    EXPECT_TRUE(Click(kPanelX, kSoundY).empty()) << "turning sound off is silent";
    EXPECT_FALSE(State().soundOn);
    // Turning sound back on returns level 2's track and then the click, in that order.
    EXPECT_EQ(Click(kPanelX, kSoundY),
              (std::vector<int>{int(SoundId::Track2), int(SoundId::Click)}));
    EXPECT_TRUE(State().soundOn);
}

TEST_F(PlayerToolsTest, PanelButtonEdgesAreStrictAndTitleLeavesTheLevel) {
    StartLevel(1);
    EmptyRoom();
    // These points lie on the title button's left, right and top edges, and none of them leaves
    // the level.
    for (const auto& [x, y] : {std::pair{846, kTitleY}, {942, kTitleY}, {kPanelX, 640}}) {
        Click(x, y);
        EXPECT_EQ(State().screen, Screen::Play) << x << "," << y;
    }
    // Set here so the test can see that leaving the level clears it.
    State().titleMusicOn = true;
    using Kind = ScriptEvent::Kind;
    // The press alone, with no release, leaves at once: one click sound, the Title screen
    // entering, and its music flag cleared.
    EXPECT_EQ(Tick({{0, Kind::Move, 847, 641}, {0, Kind::LeftDown}}),
              std::vector<int>{int(SoundId::Click)});
    EXPECT_EQ(State().screen, Screen::Title);
    EXPECT_TRUE(State().screenEntering);
    EXPECT_FALSE(State().titleMusicOn);
}
