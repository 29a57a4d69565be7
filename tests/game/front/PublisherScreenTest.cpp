/*
 * Tests of the publisher splash screen through the front-end fixture. The first tick loads every
 * persistent picture and every sound, plays both halves of the start-up jingle and makes one
 * screen-mode request. The splash then stays up, ignoring presses, until the tick after its 501st,
 * when the title takes over and acts on a press still held.
 */
#include "FrontFixture.h"

#include "game/GameAssets.h"

namespace front {
namespace {

using PublisherScreenTest = FrontFixture;

TEST_F(PublisherScreenTest, FirstTickLoadsEveryAssetAndSwitchesToFullScreen) {
    Run();
    std::vector<std::string> pictures;
    for (const PictureEntry& entry : kPersistentPictures)
        pictures.push_back(entry.path);
    EXPECT_EQ(App().loadedPictures, pictures);

    // The expected log holds one load call per sound id, in id order, with the id and its path,
    // followed by the jingle.
    CallLog expected;
    for (int id = 0; id < kSoundCount; ++id)
        expected.push_back("load " + std::to_string(id) + " " + kSoundPaths[id]);
    // The start-up jingle: both halves in the same tick.
    expected.insert(expected.end(), {"volume 100", "play 2", "play 8"});
    EXPECT_EQ(TakeCalls(), expected);

    EXPECT_EQ(App().modeRequests, (std::vector<ModeRequest>{{false, false}}));
    EXPECT_TRUE(State().soundOn);
    EXPECT_TRUE(State().fullScreen);
    EXPECT_FALSE(State().screenEntering);

    Board& board = GetBoard();
    for (const auto* image :
         {board.ovalImage.get(), board.ringImage.get(), board.buttonImage.get(),
          board.rocketImage.get(), board.statusImage.get(), board.background.get()})
        EXPECT_NE(image, nullptr);
    ASSERT_TRUE(board.spritesImage);
    // On a grid 24 cels wide, cel 209 lies at column 209 % 24 = 17 and row 209 / 24 = 8, so its
    // rect starts at 17*32, 8*32.
    EXPECT_EQ(board.spritesImage->GetCelRect(209).x, 17 * 32) << "24 columns of 32 pixels";
    EXPECT_EQ(board.spritesImage->GetCelRect(209).y, 8 * 32) << "9 rows";
    ASSERT_TRUE(board.bannersImage);
    // A 16-pixel height split into 4 rows of a single column gives cels 16 wide and 4 high.
    EXPECT_EQ(board.bannersImage->GetCelHeight(), 16 / 4) << "4 rows of one column";
    EXPECT_EQ(board.bannersImage->GetCelWidth(), 16);
}

TEST_F(PublisherScreenTest, ShowsFor501TicksIgnoringPressesThenTheTitleComes) {
    Run();
    TakeCalls();
    // A press on the splash, where the title's help button will be, does nothing.
    Press(500, 713);
    // With the first Run this makes 501 ticks on the splash, and none of them makes a sound call
    // or a picture load.
    Run(500);
    EXPECT_EQ(State().screen, Screen::Publisher);
    EXPECT_FALSE(State().hoverShown);
    EXPECT_TRUE(TakeCalls().empty());
    EXPECT_EQ(App().loadedPictures.size(), kPersistentPictures.size()) << "nothing reloaded";

    // The 502nd tick switches to the title and marks it as entering. The title picture is loaded
    // only on the tick after that.
    Run();
    EXPECT_EQ(State().screen, Screen::Title);
    EXPECT_TRUE(State().screenEntering);
    // The press still held acts on the title's first tick.
    Run();
    EXPECT_EQ(App().loadedPictures.back(), "Data/Gfx/Title");
    EXPECT_EQ(TakeCalls(), (CallLog{"play 18", "play 1"}));
    EXPECT_EQ(State().screen, Screen::Help);
}

} // namespace
} // namespace front
