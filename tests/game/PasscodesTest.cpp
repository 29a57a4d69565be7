/*
 * Checks the passcode table and its lookups: each digit lies in 1 to 5, the first three codes
 * differ, the code shown after a level matches back to that level, incomplete entries match
 * nothing, and level music cycles through three tracks.
 */
#include "game/Passcodes.h"
#include "game/SoundId.h"

#include <gtest/gtest.h>

TEST(Passcodes, EveryCodeIsSevenDigitsFromOneToFiveAndDistinct) {
    for (const Passcode& code : kPasscodes) {
        for (int32_t digit : code) {
            EXPECT_GE(digit, 1);
            EXPECT_LE(digit, 5);
        }
    }
    EXPECT_NE(kPasscodes[0], kPasscodes[1]);
    EXPECT_NE(kPasscodes[1], kPasscodes[2]);
    EXPECT_NE(kPasscodes[0], kPasscodes[2]);
}

TEST(Passcodes, CodeShownAfterLevelIsTheOneAcceptedForIt) {
    for (int level = 1; level <= 3; ++level) {
        const Passcode* shown = PasscodeForLevel(level);
        ASSERT_NE(shown, nullptr);
        // MatchPasscode answers with a zero-based index, so level 1's code matches 0.
        EXPECT_EQ(MatchPasscode(*shown), level - 1);
    }
    EXPECT_EQ(PasscodeForLevel(0), nullptr);
    EXPECT_EQ(PasscodeForLevel(4), nullptr);
}

TEST(Passcodes, PartialOrWrongEntryMatchesNothing) {
    Passcode partial = kPasscodes[0];
    partial[6] = 0;
    EXPECT_FALSE(MatchPasscode(partial).has_value());
    EXPECT_FALSE(MatchPasscode(Passcode{}).has_value());
}

TEST(LevelTrack, CyclesOverThreeTunesForLevelsOneToTwenty) {
    struct Case {
        int32_t level;
        std::optional<SoundId> track;
    };
    // Tracks follow (level - 1) mod 3, so level 20 gives 19 mod 3 = 1, Track2; levels outside 1 to
    // 20 get no track.
    const Case cases[] = {
        {1, SoundId::Track1},  {2, SoundId::Track2}, {3, SoundId::Track3}, {4, SoundId::Track1},
        {20, SoundId::Track2}, {0, std::nullopt},    {21, std::nullopt},   {-1, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LevelTrack(c.level), c.track) << "level " << c.level;
}
