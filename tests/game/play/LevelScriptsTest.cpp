#include "PlayFixture.h"

#include <string>

namespace {

struct ScriptCase {
    int level;
    Screen next;
    int nextLevel;
};

class LevelScriptsTest : public PlayFixture, public ::testing::WithParamInterface<ScriptCase> {};

} // namespace

// Each level is won by its script; the last click leaves for the next map, or the end
// page after the last level.
TEST_P(LevelScriptsTest, ScriptWinsTheLevel) {
    const ScriptCase& c = GetParam();
    const std::string path = std::string(ZUBBOS_SOURCE_DIR) + "/tests/game/scripts/level" +
                             std::to_string(c.level) + ".txt";
    RunScriptFile(path, c.level, 20000);
    EXPECT_EQ(State().phase, LevelPhase::Complete);
    EXPECT_EQ(State().toSave, 0);
    EXPECT_GT(State().countdown, 0);
    EXPECT_EQ(State().screen, c.next);
    EXPECT_EQ(State().level, c.nextLevel);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelScriptsTest,
                         ::testing::Values(ScriptCase{1, Screen::Select, 2},
                                           ScriptCase{2, Screen::Select, 3},
                                           ScriptCase{3, Screen::EndGame, 3}));
