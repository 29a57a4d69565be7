#include "PlayFixture.h"

#include "game/play/Tiles.h"

#include "graphics/MemoryImage.h"

#include <algorithm>
#include <filesystem>

namespace {

using LevelCourseTest = PlayFixture;

constexpr int kIntroTicks = 350;

constexpr int kPausePanelX = 900;

bool Has(const std::vector<int>& sounds, SoundId id) {
    return std::find(sounds.begin(), sounds.end(), int(id)) != sounds.end();
}

// Marks the level won; the next frame starts the launch.
void SaveEveryone(GameState& state) {
    state.toSave = 0;
}

} // namespace

TEST_F(LevelCourseTest, StartShowsTheIntroThenPlayBeginsWithACountAtOnce) {
    session_ = std::make_unique<PlaySession>(PlaySessionOptions{1, false, false});
    EXPECT_EQ(Tick({}), std::vector<int>{int(SoundId::Prompt)});
    EXPECT_EQ(State().phase, LevelPhase::Intro);
    EXPECT_EQ(State().toSave, 3);
    EXPECT_EQ(State().countdown, 99);
    EXPECT_EQ(State().tool, kDirUp);
    Run(kIntroTicks - 1);
    EXPECT_EQ(State().phase, LevelPhase::Intro);
    const Creature before = Slot(4);
    EXPECT_EQ(Tick({}), (std::vector<int>{int(SoundId::LetsDoIt), int(SoundId::Track1)}));
    EXPECT_EQ(State().phase, LevelPhase::Playing);
    EXPECT_EQ(Slot(4).x, before.x) << "nobody walked during the intro";
    Tick({});
    EXPECT_EQ(State().countdown, 98) << "the countdown timer ran on through the intro";
}

TEST_F(LevelCourseTest, CountdownRateFollowsTheDifficulty) {
    for (const auto& [harder, period] : {std::pair{false, 131}, {true, 126}}) {
        StartLevel(1, harder);
        EmptyRoom();
        Run(period - 1);
        EXPECT_EQ(State().countdown, 99);
        Run(1);
        EXPECT_EQ(State().countdown, 98);
    }
}

// The countdown turns to the pulsing low-time colour below 10: at 10 it is still white and
// the pulse starts over each frame, at 9 the pulse runs on.
TEST_F(LevelCourseTest, CountdownPulsesOnlyBelowTen) {
    const struct {
        int32_t countdown, pulseAfterOneFrame;
    } cases[] = {{11, 6}, {10, 6}, {9, 106}, {1, 106}};
    for (const auto& c : cases) {
        StartLevel(1);
        EmptyRoom();
        State().countdown = c.countdown;
        State().timerPulse = 100;
        Tick({});
        EXPECT_EQ(State().countdown, c.countdown);
        EXPECT_EQ(State().timerPulse, c.pulseAfterOneFrame) << "countdown " << c.countdown;
    }
}

TEST_F(LevelCourseTest, TimeRunningOutShowsTwoBannersThenTheTitle) {
    StartLevel(3);
    EmptyRoom();
    State().countdown = 1;
    State().titleMusicOn = true;
    std::vector<int> sounds = Run(131);
    EXPECT_EQ(State().countdown, 0);
    EXPECT_EQ(State().phase, LevelPhase::TimeUp);
    EXPECT_TRUE(Has(sounds, SoundId::Prompt));
    sounds = Run(351);
    EXPECT_EQ(State().phase, LevelPhase::TimeUpEnd);
    EXPECT_EQ(sounds, std::vector<int>{int(SoundId::Prompt)});
    Run(350);
    EXPECT_EQ(State().screen, Screen::Play);
    Run(1);
    EXPECT_EQ(State().screen, Screen::Title);
    EXPECT_FALSE(State().titleMusicOn);
}

TEST_F(LevelCourseTest, WonLevelLaunchesTheRocketAndWaitsForAClickLeftOfThePanel) {
    StartLevel(1);
    EmptyRoom();
    SetTile(10, 10, kTileHome);
    SaveEveryone(State());
    std::vector<int> sounds = Run(1);
    EXPECT_EQ(sounds, (std::vector<int>{int(SoundId::Complete), int(SoundId::Launch)}));
    EXPECT_EQ(State().phase, LevelPhase::Complete);
    EXPECT_TRUE(State().launching);
    const int countdown = State().countdown;

    // Home at y 320: the rocket's top passes -160 once it has risen 401 pixels.
    Run(390);
    EXPECT_EQ(State().rocketRise, 391);
    EXPECT_TRUE(Click(400, 400).empty()) << "too early: the rocket is still on screen";
    Run(20);
    Click(847, 400);
    EXPECT_EQ(State().screen, Screen::Play) << "pointer over the panel";
    Click(kPausePanelX, 464);
    ASSERT_TRUE(State().paused);
    const int rise = State().rocketRise;
    Run(50);
    EXPECT_EQ(State().rocketRise, rise) << "pausing stops the climb";
    Click(400, 400);
    EXPECT_EQ(State().screen, Screen::Play) << "no continuing while paused";
    Click(kPausePanelX, 464);

    EXPECT_EQ(State().countdown, countdown) << "frozen while launching";
    EXPECT_EQ(State().phase, LevelPhase::Complete);
    using Kind = ScriptEvent::Kind;
    sounds = Tick({{0, Kind::Move, 846, 400}, {0, Kind::LeftDown}});
    EXPECT_EQ(State().screen, Screen::Select);
    EXPECT_FALSE(GetBoard().leftDown);
    EXPECT_TRUE(State().screenEntering);
    EXPECT_EQ(State().level, 2);
    EXPECT_EQ(sounds, std::vector<int>{int(SoundId::Click)});
}

TEST_F(LevelCourseTest, WinningTheLastLevelGoesToTheEndPageWithoutAClick) {
    StartLevel(3);
    EmptyRoom();
    SetTile(10, 2, kTileHome);
    SaveEveryone(State());
    Run(400);
    using Kind = ScriptEvent::Kind;
    const std::vector<int> sounds = Tick({{0, Kind::Move, 100, 100}, {0, Kind::LeftDown}});
    EXPECT_EQ(State().screen, Screen::EndGame);
    EXPECT_EQ(State().level, 3);
    EXPECT_TRUE(sounds.empty());
}

// Over each planet's real floor, chutes and switches, the won level's passcode, its
// digits and the prompt to go on lie on one opaque plate: every pixel of the plate's rows
// between the texts is the plate's own colour, whatever the level has there. The heading
// and the prompt are centred on the plate.
TEST_F(LevelCourseTest, ThePasscodeLiesOnAPlateOfItsOwnOverEveryLevel) {
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(std::filesystem::path(ZUBBOS_DATA_DIR).parent_path());
    constexpr uint32_t kPlateColour = 0xFF140F2Eu;
    constexpr int kPlateCentre = 160 + 448 / 2;
    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        session_ = std::make_unique<PlaySession>(PlaySessionOptions{level, false, true});
        Run(1);
        SaveEveryone(State());
        // Long enough for the rocket to leave the screen from any home.
        Run(1100);
        ASSERT_EQ(State().phase, LevelPhase::Complete);
        Quilo::MemoryImage& frame = session_->Frame();
        const uint32_t* pixels = frame.GetPixels();
        auto pixel = [&](int x, int y) {
            return pixels[size_t(y) * size_t(frame.GetWidth()) + size_t(x)];
        };
        // Above the heading, between heading and digits, between digits and prompt, and
        // under the prompt.
        for (int y : {490, 540, 630, 679}) {
            int other = 0;
            for (int x = 164; x < 604; ++x)
                if (pixel(x, y) != kPlateColour) ++other;
            EXPECT_EQ(other, 0) << "row " << y;
        }
        // The white text's extent in the rows of the heading and of the prompt.
        for (int top : {494, 640}) {
            int left = 1024;
            int right = -1;
            for (int y = top; y < top + 32; ++y) {
                for (int x = 160; x < 608; ++x) {
                    if (pixel(x, y) != 0xFFFFFFFFu) continue;
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
            ASSERT_GE(right, 0) << "no text in rows from " << top;
            EXPECT_NEAR((left + right) / 2, kPlateCentre, 2) << "rows from " << top;
        }
    }
    std::filesystem::current_path(before);
}
