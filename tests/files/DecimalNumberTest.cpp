// Decimal numbers read the same on every standard library: the forms std::from_chars
// takes, rounded to the nearest double, and nothing that strtod alone would also take.
#include "files/DecimalNumber.h"

#include <gtest/gtest.h>

#include <cfloat>

namespace Quilo {
namespace {

TEST(DecimalNumber, ReadsTheWholeTextToTheNearestDouble) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"0", 0.0},
        {"1", 1.0},
        {"0.5", 0.5},
        {".25", 0.25},
        {"3.", 3.0},
        {"-0.75", -0.75},
        {"1e3", 1000.0},
        {"2.5E-2", 0.025},
        {"1e+2", 100.0},
        {"0.1", 0.1},
        {"0.30000000000000004", 0.30000000000000004},
        {"007.5", 7.5},
        {"1.7976931348623157e308", DBL_MAX},
    };
    for (const auto& c : cases) {
        // Starting from -99, a call that reports success without storing a value fails the
        // comparison.
        double value = -99;
        EXPECT_TRUE(ParseDecimalNumber(c.text, value)) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

TEST(DecimalNumber, RefusesOtherFormsAndLeavesTheValue) {
    const char* const refused[] = {"",      "-",   ".",   "+1",    " 1",     "1 ",
                                   "1e",    "1e+", "e5",  "0x10",  "inf",    "nan",
                                   "1.2.3", "--1", "1,5", "1e999", "-1e999", "0.5x"};
    for (const char* text : refused) {
        // The value 42 must survive each refusal untouched, including the overflowing 1e999 and
        // -1e999.
        double value = 42;
        EXPECT_FALSE(ParseDecimalNumber(text, value)) << '"' << text << '"';
        EXPECT_EQ(value, 42) << '"' << text << '"';
    }
}

TEST(DecimalNumber, ReadsOnlyTheViewNotWhatFollowsIt) {
    // The view ends at "0.25" inside a longer buffer with no terminator after it, so a parser that
    // read past the view's length would see 0.25999.
    const std::string_view text = std::string_view("0.25999").substr(0, 4);
    double value = 0;
    ASSERT_TRUE(ParseDecimalNumber(text, value));
    EXPECT_EQ(value, 0.25);
}

} // namespace
} // namespace Quilo
