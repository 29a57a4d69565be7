/*
 * Tests ParsePlayScript on in-memory text. Each line holds a tick, an event word and, for a move,
 * two coordinates. Comment and blank lines are skipped, and the events come back in tick order. A
 * single bad line fails the whole parse, with an error naming that line's number.
 */
#include "game/play/PlayScript.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// The parser reads from an istream, so the text is wrapped in a stringstream.
std::optional<std::vector<ScriptEvent>> Parse(const std::string& text, std::string& error) {
    std::istringstream in(text);
    return ParsePlayScript(in, error);
}

} // namespace

TEST(PlayScript, ReadsEveryEventKindInTickOrder) {
    std::string error;
    const auto events =
        Parse("# comment\n\n 5 lup\n0 move 10 -20\n0 ldown\n3 rdown\r\n3 rup\n", error);
    ASSERT_TRUE(events) << error;
    ASSERT_EQ(events->size(), 5u);
    using Kind = ScriptEvent::Kind;
    const std::vector<std::pair<int, Kind>> expected = {{0, Kind::Move},
                                                        {0, Kind::LeftDown},
                                                        {3, Kind::RightDown},
                                                        {3, Kind::RightUp},
                                                        {5, Kind::LeftUp}};
    // Events on the same tick keep their file order: rdown comes before rup at tick 3.
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ((*events)[i].tick, expected[i].first);
        EXPECT_EQ((*events)[i].kind, expected[i].second);
    }
    EXPECT_EQ((*events)[0].x, 10);
    EXPECT_EQ((*events)[0].y, -20);
}

TEST(PlayScript, RejectsMalformedLinesNamingTheLine) {
    // The cases cover a non-numeric or negative tick, an unknown word, too few or too many
    // arguments, numbers too big for an int, a hex coordinate and a missing event word.
    const char* bad[] = {
        "x ldown",         "-1 ldown",
        "3 jump",          "3 move 1",
        "3 move 1 2 3",    "3 ldown extra",
        "99999999999 lup", "3 move 1 999999999999",
        "3 move 0x10 4",   "3",
    };
    for (const char* line : bad) {
        std::string error;
        EXPECT_FALSE(Parse(std::string("0 ldown\n") + line + "\n", error)) << line;
        EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    }
}
