/*
 * Drives the options screen through its keypad, its two option lines, the clear button and the
 * keyboard, checking the state, music calls and pixels each action produces. The fixture starts
 * every test on the options screen after its entry tick. DigitX aims a click at a keypad key and
 * Type enters a whole sequence; the entry holds up to seven digits and is judged on the seventh.
 * Some tests swap in a real font so text lines draw white pixels that can be measured. Click
 * leaves its release queued, so tests run a tick or click again before the next press.
 */
#include "FrontFixture.h"

#include "game/Passcodes.h"

#include "graphics/ImageFont.h"
#include "graphics/StandaloneFontHost.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace front {
namespace {

// y of the keypad's middle row.
constexpr int kKeypadY = 496;
// Top row of the seven-slot entry display.
constexpr int kEntryY = 528;

// Key centres are 64 apart from 366, so digit 1 is at 382 and digit 5 at 638. A key's hit area
// lies strictly between its left x and left x + 32.
int DigitX(int digit) {
    return 366 + 64 * (digit - 1) + 16;
}

// Digit d plays sound d + 3; for example, digit 2 logs "play 5".
std::string DigitSound(int digit) {
    return "play " + std::to_string(digit + 3);
}

class OptionsScreenTest : public FrontFixture {
  protected:
    void SetUp() override {
        ReachTitle();
        Enter(Screen::Options);
        // Discards the title and entry calls, so each test's first take holds only its own
        // actions.
        TakeCalls();
    }
    // Types the digits on the keypad; returns the music calls of the last one.
    CallLog Type(const Passcode& digits) {
        CallLog calls;
        for (int32_t digit : digits)
            calls = Click(DigitX(digit), kKeypadY);
        return calls;
    }
    // The harder setting is exactly interval 125 with bonus 25; any other pair counts as not
    // harder.
    bool Harder() const { return gameState.countdownInterval == 125 && gameState.clockBonus == 25; }
    // Presses the keys, runs one tick and returns its music calls.
    CallLog Keys(std::initializer_list<int> keys) {
        // All keys are handled before the one tick, so the log holds each key's sound in order.
        for (int key : keys)
            GetBoard().KeyPressed(key);
        Run();
        return TakeCalls();
    }
    void UseRealSmallFont() {
        // A real font from the data folder, so text lines draw white pixels the tests can measure.
        App().smallFont = std::make_unique<Quilo::ImageFont>(
            &fontHost_, std::string(ZUBBOS_DATA_DIR) + "/fonts/Foo24.txt");
    }
    // The white pixels' horizontal extent in rows top..top+31, as its middle; -1 for none.
    int WhiteMiddle(int top) {
        // -1 stands for no white pixel found. For example, white from x 300 to x 720 gives a
        // middle of 510.
        int left = -1;
        int right = -1;
        for (int y = top; y < top + 32; ++y) {
            for (int x = 0; x < 1024; ++x) {
                if (Pixel(x, y) != 0xFFFFFFFFu) continue;
                if (left < 0 || x < left) left = x;
                right = std::max(right, x);
            }
        }
        return left < 0 ? -1 : (left + right) / 2;
    }

  private:
    Quilo::StandaloneFontHost fontHost_;
};

constexpr int kClearX = 510;
constexpr int kClearY = 583;

TEST_F(OptionsScreenTest, TextLinesAreHitWithStrictBounds) {
    struct Case {
        int x;
        int y;
        bool difficulty;
        bool autoContinue;
    };
    // Points come in pairs, one on each side of an edge. The difficulty line hits for y 150 to 174
    // and x 307 to 735, and the auto-continue line for y 217 to 240 and x 319 to 729. The
    // neighbour one pixel out misses.
    const Case cases[] = {
        {400, 174, true, false},  {400, 175, false, false}, {400, 150, true, false},
        {400, 149, false, false}, {307, 160, true, false},  {306, 160, false, false},
        {735, 160, true, false},  {736, 160, false, false}, {400, 240, false, true},
        {400, 241, false, false}, {400, 217, false, true},  {400, 216, false, false},
        {319, 230, false, true},  {318, 230, false, false}, {729, 230, false, true},
        {730, 230, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        // Captured before each click, because hits build on the state the previous cases left.
        const bool wasHarder = Harder();
        const bool wasAuto = State().autoContinue;
        const bool hit = c.difficulty || c.autoContinue;
        // A hit plays the click on the click tick; a miss makes no call.
        EXPECT_EQ(Click(c.x, c.y), hit ? CallLog{"play 1"} : CallLog{});
        EXPECT_EQ(Harder(), wasHarder != c.difficulty);
        EXPECT_EQ(State().autoContinue, wasAuto != c.autoContinue);
        EXPECT_EQ(GetBoard().leftDown, !hit) << "only a hit consumes the press";
        // This extra tick delivers the queued release before the next case presses.
        Run();
    }
}

TEST_F(OptionsScreenTest, DifficultySwitchesBetweenTheTwoPairs) {
    struct Case {
        int32_t interval;
        int32_t bonus;
        int32_t nextInterval;
        int32_t nextBonus;
    };
    const Case cases[] = {
        {130, 30, 125, 25},
        {125, 25, 130, 30},
        // Anything that is not the harder pair becomes it.
        {125, 30, 125, 25},
    };
    for (const Case& c : cases) {
        State().countdownInterval = c.interval;
        State().clockBonus = c.bonus;
        // (400, 160) lies inside the difficulty line.
        Click(400, 160);
        EXPECT_EQ(State().countdownInterval, c.nextInterval) << c.interval << "/" << c.bonus;
        EXPECT_EQ(State().clockBonus, c.nextBonus) << c.interval << "/" << c.bonus;
    }
}

TEST_F(OptionsScreenTest, AutoContinueOffGoesBackToLevelOneAndOnKeepsTheLevel) {
    State().level = 3;
    // (400, 230) lies inside the auto-continue line. Switching it off drops the level to 1, and
    // switching it on keeps the level.
    Click(400, 230);
    EXPECT_FALSE(State().autoContinue);
    EXPECT_EQ(State().level, 1);
    State().level = 2;
    Click(400, 230);
    EXPECT_TRUE(State().autoContinue);
    EXPECT_EQ(State().level, 2);
}

TEST_F(OptionsScreenTest, KeypadStoresDigitsWithTheirSoundsWithOrWithoutSound) {
    for (bool soundOn : {true, false}) {
        SCOPED_TRACE(soundOn);
        State().soundOn = soundOn;
        // A partial entry left over, to show that entering the screen empties it.
        State().passcodeDigits = {1, 2, 3, 4, 5, 1, 2};
        Enter(Screen::Options);
        EXPECT_EQ(State().passcodeDigits, Passcode{}) << "entering the screen empties the entry";
        TakeCalls();
        for (int digit = 1; digit <= 5; ++digit)
            EXPECT_EQ(Click(DigitX(digit), kKeypadY),
                      soundOn ? CallLog{DigitSound(digit)} : CallLog{});
        // Five digits fill the first five of the seven slots; the unused slots read 0.
        EXPECT_EQ(State().passcodeDigits, (Passcode{1, 2, 3, 4, 5, 0, 0}));
        EXPECT_EQ(State().screen, Screen::Options);
    }
}

TEST_F(OptionsScreenTest, PressesInTheGapsAndOnTheEdgesOfTheKeypadMiss) {
    // Key 2 spans x 430 to 462. The misses are the middle of the gap to key 1, both side edges,
    // and rows 480 and 512 just outside the key vertically.
    const int left = 366 + 64; // digit 2
    for (const auto& [x, y] : {std::pair{left - 16, kKeypadY},
                               {left, kKeypadY},
                               {left + 32, kKeypadY},
                               {left + 16, 480},
                               {left + 16, 512}}) {
        EXPECT_TRUE(Click(x, y).empty()) << x << "," << y;
        EXPECT_TRUE(GetBoard().leftDown) << "a miss leaves the press pending";
        Run();
    }
    EXPECT_EQ(State().passcodeDigits, Passcode{});
    // Each point is one pixel inside an edge, so each one hits key 2.
    for (const auto& [x, y] :
         {std::pair{left + 1, kKeypadY}, {left + 31, kKeypadY}, {left + 16, 481}, {left + 16, 511}})
        EXPECT_EQ(Click(x, y), CallLog{DigitSound(2)}) << x << "," << y;
}

TEST_F(OptionsScreenTest, EachPasscodeTakesItsEffectOnTheSeventhDigit) {
    struct Case {
        int code;
        int32_t level;
        Screen target;
        CallLog entryCalls;
    };
    const Case cases[] = {
        {0, 2, Screen::Select, {"play 15"}},
        {1, 3, Screen::Select, {"play 15"}},
        {2, 1, Screen::EndGame, {"play 18"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Enter(Screen::Options);
        // The starting level is 3, 2 and 1 for codes 0, 1 and 2.
        State().level = 3 - c.code;
        ASSERT_TRUE(State().titleMusicOn);
        const Passcode& code = kPasscodes[c.code];
        // Only the first six digits go in, so the screen must not change yet.
        Type(Passcode{code[0], code[1], code[2], code[3], code[4], code[5]});
        EXPECT_EQ(State().screen, Screen::Options);
        // No click for the match: the digit's own sound, then the title tune stops.
        EXPECT_EQ(Click(DigitX(code[6]), kKeypadY), (CallLog{DigitSound(code[6]), "stop 18"}));
        EXPECT_EQ(State().level, c.level);
        EXPECT_EQ(State().screen, c.target);
        EXPECT_TRUE(State().screenEntering);
        EXPECT_TRUE(State().titleMusicOn) << "the flag stays, so the title does not restart it";
        Run();
        // On the next tick the target screen's entry plays its tune: 15 for the map, 18 for the
        // end page.
        EXPECT_EQ(TakeCalls(), c.entryCalls);
    }
}

TEST_F(OptionsScreenTest, AFullWrongEntryIsClearedByTheNextPress) {
    const Passcode wrong = {1, 1, 1, 1, 1, 1, 1};
    Type(wrong);
    EXPECT_EQ(State().passcodeDigits, wrong);
    EXPECT_EQ(State().screen, Screen::Options);
    // An eighth digit starts a new entry.
    EXPECT_EQ(Click(DigitX(4), kKeypadY), CallLog{DigitSound(4)});
    EXPECT_EQ(State().passcodeDigits, (Passcode{4, 0, 0, 0, 0, 0, 0}));

    // A press anywhere clears a full entry, and stays pending.
    Type({1, 1, 1, 1, 1, 1});
    // With the 4 already in, six more digits fill all seven slots before this press.
    Press(100, 400);
    Run();
    EXPECT_EQ(State().passcodeDigits, Passcode{});
    EXPECT_TRUE(GetBoard().leftDown);
}

TEST_F(OptionsScreenTest, AWrongCodeIsAnsweredAndThenEmptied) {
    UseRealSmallFont();
    Run();
    const int labelTop = 440;
    // One row of the prompt line, 12 pixels below its top, taken before any digits go in.
    std::vector<uint32_t> prompt;
    for (int x = 300; x < 720; ++x)
        prompt.push_back(Pixel(x, labelTop + 12));
    Type({1, 1, 1, 1, 1, 1});
    // The seventh digit sounds, then the wrong-code answer.
    EXPECT_EQ(Click(DigitX(1), kKeypadY), (CallLog{DigitSound(1), "play 0"}));
    std::vector<uint32_t> answer;
    for (int x = 300; x < 720; ++x)
        answer.push_back(Pixel(x, labelTop + 12));
    EXPECT_NE(answer, prompt) << "the prompt line says the code was wrong";
    EXPECT_EQ(State().screen, Screen::Options);
    // The wrong entry is still shown 60 ticks after the answer and is gone after 120.
    Run(60);
    EXPECT_EQ(State().passcodeDigits, (Passcode{1, 1, 1, 1, 1, 1, 1})) << "still on show";
    Run(60);
    EXPECT_EQ(State().passcodeDigits, Passcode{}) << "emptied for the next try";
    std::vector<uint32_t> after;
    for (int x = 300; x < 720; ++x)
        after.push_back(Pixel(x, labelTop + 12));
    EXPECT_EQ(after, prompt);
}

TEST_F(OptionsScreenTest, KeysTypeAndTakeBackDigitsAndClearEmptiesTheEntry) {
    constexpr int kBack = 0x08;
    constexpr int kNumpad3 = 0x63;
    // Digits clicked on the keypad, then keys, then (maybe) the clear button.
    struct Case {
        const char* name;
        std::vector<int32_t> clicked;
        std::vector<int> keys;
        bool clear;
        Passcode digits;
    };
    // Key codes follow the Windows virtual-key values: '0' to '9' on the main row and 0x60 to 0x69
    // on the number pad. So 0x60, the number pad's 0, is ignored like '0'.
    const Case cases[] = {
        {"main-row digits", {}, {'2', '5', '1'}, false, {2, 5, 1}},
        {"number-pad digit", {}, {kNumpad3}, false, {3}},
        {"keys outside 1 to 5", {}, {'0', '6', 'A', 0x60}, false, {}},
        {"backspace takes the last back", {}, {'2', '5', '1', kBack}, false, {2, 5}},
        {"backspace on an empty entry", {}, {kBack, '4'}, false, {4}},
        {"clicks then backspace", {4, 4, 2}, {kBack}, false, {4, 4}},
        {"clear button", {4, 4, 2}, {}, true, {}},
        {"typing after a wrong code starts anew", {1, 1, 1, 1, 1, 1, 1}, {'3'}, false, {3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Re-entering the screen empties the entry, so each case starts fresh.
        Enter(Screen::Options);
        for (int32_t digit : c.clicked)
            Click(DigitX(digit), kKeypadY);
        for (int key : c.keys)
            GetBoard().KeyPressed(key);
        // The keys were handled before this tick; the tick then runs Update, so a full entry is
        // judged.
        Run();
        if (c.clear) Click(kClearX, kClearY);
        EXPECT_EQ(State().passcodeDigits, c.digits);
        EXPECT_EQ(State().screen, Screen::Options);
    }
    // Typed digits sound as clicked ones; backspace and clear click.
    Enter(Screen::Options);
    TakeCalls();
    // The digit sounds as a clicked digit does; backspace plays the click, sound 1.
    EXPECT_EQ(Keys({'2', kBack}), (CallLog{DigitSound(2), "play 1"}));
    EXPECT_EQ(Click(kClearX, kClearY), CallLog{"play 1"});
    // A typed code takes effect like a clicked one.
    Enter(Screen::Options);
    const Passcode& code = kPasscodes[0];
    // '0' + digit turns each code digit into its main-row key.
    for (int32_t digit : code)
        GetBoard().KeyPressed('0' + digit);
    Run();
    EXPECT_EQ(State().screen, Screen::Select);
    EXPECT_EQ(State().level, 2);
}

TEST_F(OptionsScreenTest, EveryTextLineIsCentredOnTheKeypad) {
    UseRealSmallFont();
    struct Case {
        const char* name;
        int top;
    };
    // Rows of each line, from above its top edge down past its shadow.
    for (const Case& c : {Case{"heading", 52}, Case{"difficulty", 150}, Case{"auto continue", 216},
                          Case{"prompt", 436}}) {
        SCOPED_TRACE(c.name);
        Run();
        // 510 is the keypad's middle: keys run from 366 to 366 + 64*4 + 32 = 654, and (366 + 654)
        // / 2 = 510.
        EXPECT_NEAR(WhiteMiddle(c.top), 510, 2);
    }
}

TEST_F(OptionsScreenTest, KeypadAndEntryAreDrawnOverTheBackground) {
    Type({5, 3});
    // The pointer over the back button brings up its hover mark in the same frame.
    MoveTo(500, 713);
    Run();
    EXPECT_EQ(Pixel(0, 0), PictureColour("Data/Gfx/Options"));
    for (int digit = 1; digit <= 5; ++digit) {
        // Each key fills its 32 x 32 square with cel 208 + digit. The top-left and bottom-right
        // corners are checked; for example, digit 1 spans x 366 to 397.
        EXPECT_EQ(Pixel(DigitX(digit) - 16, kKeypadY - 16), CelColour(208 + digit)) << digit;
        EXPECT_EQ(Pixel(DigitX(digit) + 15, kKeypadY + 15), CelColour(208 + digit)) << digit;
    }
    // The typed 5 and 3 show as cels 213 and 211 in the first two slots, which start at x 398 and
    // x 430.
    EXPECT_EQ(Pixel(398, kEntryY), CelColour(213));
    EXPECT_EQ(Pixel(430 + 31, kEntryY + 31), CelColour(211));
    // Empty slots show the half-transparent black box over the black fill.
    for (int x : {462, 621})
        EXPECT_EQ(Pixel(x, kEntryY) & 0xFFFFFFu, 0u) << x;
    EXPECT_EQ(Pixel(416, 652), PictureColour("Data/Gfx/Oval")) << "hover mark of the back button";
}

TEST_F(OptionsScreenTest, OptionLinesShowTheirStateOnTheNextRepaint) {
    UseRealSmallFont();
    // The pixels of one text line: from its top edge down past its shadow.
    auto line = [this](int left, int right, int top) {
        std::vector<uint32_t> pixels;
        for (int y = top; y < top + 32; ++y)
            for (int x = left - 1; x < right; ++x)
                pixels.push_back(Pixel(x, y));
        return pixels;
    };
    struct Case {
        int clickY;
        int left;
        int right;
        int top;
    };
    for (const Case& c : {Case{160, 306, 736, 150}, Case{230, 318, 730, 216}}) {
        SCOPED_TRACE(c.clickY);
        Run();
        const std::vector<uint32_t> before = line(c.left, c.right, c.top);
        EXPECT_NE(std::count(before.begin(), before.end(), 0xFFFFFFFFu), 0) << "white text";
        // The click tick's frame already shows the switched text, and a second click brings back
        // exactly the first pixels.
        Click(400, c.clickY);
        const std::vector<uint32_t> switched = line(c.left, c.right, c.top);
        EXPECT_NE(switched, before);
        Click(400, c.clickY);
        EXPECT_EQ(line(c.left, c.right, c.top), before);
    }
}

} // namespace
} // namespace front
