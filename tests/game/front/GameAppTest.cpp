#include "game/GameApp.h"
#include "game/Board.h"

#include "graphics/ImageFont.h"

#include <gtest/gtest.h>

namespace front {
namespace {

TEST(GameApp, CaptionJoinsTitleAndVersion) {
    GameApp app;
    EXPECT_EQ(app.title, "Zubbos 3 - Quorvian Planets (DEMO) - v1.0");
    EXPECT_EQ(app.registryKey, "Tolbrek\\Zubbos3");
}

TEST(GameApp, LoadingFinishedAddsTheFocusedFullScreenBoardAndLoadsTheFonts) {
    GameApp app;
    EXPECT_EQ(app.board, nullptr);
    app.OnLoadingFinished();
    ASSERT_NE(app.board, nullptr);
    const Board& board = *app.board;
    EXPECT_EQ(board.x, 0);
    EXPECT_EQ(board.y, 0);
    EXPECT_EQ(board.width, 1024);
    EXPECT_EQ(board.height, 768);
    EXPECT_EQ(board.Manager(), &app.GetWidgetManager());
    EXPECT_EQ(app.GetWidgetManager().GetFocus(), app.board.get());
    EXPECT_NE(app.smallFont, nullptr);
    EXPECT_NE(app.largeFont, nullptr);
}

// The window is created right after this hook: in a window first, the game showed an
// empty window and then an empty full screen before its splash.
TEST(GameApp, TheFirstWindowIsFullScreenWhateverTheSettingsSaidButAPlaybackKeepsItsWindow) {
    for (bool playback : {false, true}) {
        SCOPED_TRACE(playback);
        GameApp app;
        app.playingDemo = playback;
        app.isWindowed = true; // as the settings left it
        app.BeforeWidgetSetup();
        EXPECT_EQ(app.isWindowed, playback);
    }
}

TEST(GameApp, LoadingFinishedDuringShutDownCreatesNothing) {
    GameApp app;
    app.Shutdown();
    app.OnLoadingFinished();
    EXPECT_EQ(app.board, nullptr);
    EXPECT_EQ(app.smallFont, nullptr);
}

} // namespace
} // namespace front
