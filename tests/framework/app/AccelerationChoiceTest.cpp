#include "framework/app/AccelerationChoice.h"

#include <gtest/gtest.h>

namespace Quilo {
namespace {

constexpr std::optional<bool> kNone;

TEST(AccelerationChoice, AtStartTheStoredChoiceWinsUnlessTheTestRulesItOut) {
    const struct {
        std::optional<bool> stored; // "Is3D"
        bool autoEnable;
        bool testPassed;
        bool runsTest;
        bool accelerate;
        bool eraseStored;
    } cases[] = {
        // No choice yet: the passed test turns acceleration on by itself.
        {kNone, true, true, true, true, false},
        {kNone, true, false, true, false, false},
        // Without automatic enabling and without a choice nothing is tested.
        {kNone, false, true, false, false, false},
        // A stored choice is followed while the test allows it...
        {true, true, true, true, true, false},
        {false, true, true, true, false, false},
        {true, false, true, true, true, false},
        // ...and dropped once it does not, so that a better driver is tested afresh.
        {true, true, false, true, false, true},
        {false, false, false, true, false, true},
    };
    for (const auto& c : cases) {
        const std::string name =
            std::string("stored ") + (c.stored ? (*c.stored ? "on" : "off") : "none") + ", auto " +
            (c.autoEnable ? "on" : "off") + ", test " + (c.testPassed ? "passed" : "failed");
        EXPECT_EQ(NeedsCapabilityTest(c.stored, c.autoEnable), c.runsTest) << name;
        if (!c.runsTest) continue;
        const StartAcceleration choice = ChooseAccelerationAtStart(c.stored, c.testPassed);
        EXPECT_EQ(choice.accelerate, c.accelerate) << name;
        EXPECT_EQ(choice.eraseStored, c.eraseStored) << name;
    }
}

TEST(AccelerationChoice, AtExitASwitchNotRecommendedIsQuestionedElseStored) {
    const struct {
        bool switched;
        std::optional<bool> stored;
        bool on;
        bool recommended;
        bool asks;
        std::optional<bool> store;
    } cases[] = {
        {false, kNone, true, false, false, kNone}, // not switched: nothing to keep
        {true, kNone, true, false, true, kNone},   // switched on, not recommended: ask
        {true, kNone, true, true, false, true},
        {true, kNone, false, false, false, false}, // switched off: kept off
        {true, true, true, false, false, true},    // a choice was stored: no question
        {true, true, false, false, false, false},
    };
    for (const auto& c : cases) {
        const ExitAcceleration choice =
            ChooseAccelerationAtExit(c.switched, c.stored, c.on, c.recommended);
        EXPECT_EQ(choice.askSwitchedOn, c.asks)
            << c.switched << c.stored.has_value() << c.on << c.recommended;
        EXPECT_EQ(choice.store, c.store)
            << c.switched << c.stored.has_value() << c.on << c.recommended;
    }
}

} // namespace
} // namespace Quilo
