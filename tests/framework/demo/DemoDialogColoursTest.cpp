// The playback dialogs' buttons must be readable: their labels against the buttons'
// own faces, at rest and under the pointer.
#include "framework/demo/DemoDialogs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace Quilo {
namespace {

// Relative luminance and contrast ratio as the usual web accessibility rules define them.
double Luminance(const Color& c) {
    const auto linear = [](int channel) {
        const double v = channel / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.red) + 0.7152 * linear(c.green) + 0.0722 * linear(c.blue);
}

double Contrast(const Color& a, const Color& b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

constexpr int kFaceColour = 5;

TEST(DemoDialogColours, EveryButtonLabelReadsOnItsFace) {
    JumpToTimeDialog jump("1:30", [](bool) {});
    MarkerListDialog markers({{"Level 1", " (00:01:10)"}, {"Level 2", " (00:00:20)"}},
                             [](std::optional<size_t>) {});
    std::vector<std::pair<std::string, DialogButton*>> buttons = {
        {"Ok", jump.firstButton.get()},
        {"Cancel", jump.secondButton.get()},
        {"marker Cancel", markers.firstButton.get()},
    };
    for (const auto& row : markers.rows)
        buttons.push_back({row->label, row.get()});
    for (const auto& [name, button] : buttons) {
        ASSERT_NE(button, nullptr) << name;
        for (int labelColour : {0, 1})
            EXPECT_GE(Contrast(button->GetColor(labelColour), button->GetColor(kFaceColour)), 4.5)
                << name << " label colour " << labelColour;
    }
}

} // namespace
} // namespace Quilo
