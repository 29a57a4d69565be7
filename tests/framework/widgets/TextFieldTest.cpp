// The one-line text field: what a sequence of keys leaves in it, and the keys it reports.
#include "framework/widgets/TextField.h"
#include "platform/VirtualKeys.h"

#include <gtest/gtest.h>

#include <variant>
#include <vector>

namespace Quilo {
namespace {

// A typed character or a pressed key.
using Stroke = std::variant<char, int>;

// Each case sets a starting text, optionally selects all of it, plays the strokes, and expects a
// final text and a caret index counted in characters. The "what" string is printed with any
// failure.
struct EditCase {
    const char* what;
    const char* start;
    bool selectAll;
    std::vector<Stroke> strokes;
    const char* text;
    size_t caret;
};

// Keeps the id of every report, so a test can see how many times each one came and for which
// field.
class Reports : public TextFieldListener {
  public:
    void TextEntered(int id) override { entered.push_back(id); }
    void TextCancelled(int id) override { cancelled.push_back(id); }
    std::vector<int> entered;
    std::vector<int> cancelled;
};

TEST(TextField, KeysEditTheText) {
    const EditCase cases[] = {
        {"typing appends", "", false, {'1', ':', '3', '0'}, "1:30", 4},
        {"the first key replaces a selected text", "0:10", true, {'5'}, "5", 1},
        {"Backspace takes a selected text away", "0:10", true, {kVkBack}, "", 0},
        {"Backspace takes the character before the caret", "123", false, {kVkBack}, "12", 2},
        {"Delete at the end does nothing", "123", false, {kVkDelete}, "123", 3},
        {"Home then Delete", "123", false, {kVkHome, kVkDelete}, "23", 0},
        {"Left then typing inserts", "13", false, {kVkLeft, '2'}, "123", 2},
        {"an arrow key keeps a selection's text", "45", true, {kVkLeft, '6'}, "465", 2},
        {"Backspace at the start does nothing", "12", false, {kVkHome, kVkBack}, "12", 0},
        {"control characters are not taken", "", false, {'\t', '\x7f', '\x1b', 'a'}, "a", 1},
    };
    // A new field is built for each case, so no text, selection or caret carries over from the one
    // before.
    for (const EditCase& c : cases) {
        TextField field(7, nullptr);
        field.SetText(c.start);
        if (c.selectAll) field.SelectAll();
        for (const Stroke& stroke : c.strokes) {
            // A char stroke goes through CharTyped. The key constants are stored as the int
            // alternative and go through KeyPressed.
            if (const char* ch = std::get_if<char>(&stroke)) {
                field.CharTyped(*ch);
            } else {
                field.KeyPressed(std::get<int>(stroke));
            }
        }
        EXPECT_EQ(field.Text(), c.text) << c.what;
        EXPECT_EQ(field.Caret(), c.caret) << c.what;
    }
}

TEST(TextField, KeepsToItsLengthAndReportsReturnAndEscape) {
    Reports reports;
    TextField field(7, &reports);
    // With a maximum of 3, SetText("12345") keeps "123", and a fourth typed character is refused.
    field.maxLength = 3;
    field.SetText("12345");
    EXPECT_EQ(field.Text(), "123");
    field.CharTyped('4');
    EXPECT_EQ(field.Text(), "123");

    // Return and Escape are each reported once with the field's id 7, and neither changes the
    // text.
    field.KeyPressed(kVkReturn);
    field.KeyPressed(kVkEscape);
    EXPECT_EQ(reports.entered, std::vector<int>{7});
    EXPECT_EQ(reports.cancelled, std::vector<int>{7});
    EXPECT_EQ(field.Text(), "123");
}

} // namespace
} // namespace Quilo
