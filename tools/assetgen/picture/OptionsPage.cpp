// The options page: a backdrop for the lines the game writes, the digit keypad tray
// and the entry box frame for the passcode.
#include "picture/Screens.h"

#include "picture/Art.h"
#include "picture/Backdrops.h"
#include "picture/Planets.h"
#include "picture/Text.h"

#include <algorithm>

namespace assetgen {
namespace {

// Where the game draws and tests (board pixels).
constexpr float kKeypadLeft = 366, kKeypadTop = 480, kKeyStep = 64, kKeySize = 32;
constexpr float kKeypadCentre = kKeypadLeft + (4 * kKeyStep + kKeySize) / 2;
constexpr float kEntryLeft = 398, kEntryTop = 528, kEntryWidth = 224, kSlot = 32;
// The heading "OPTIONS" starts at x 436 and is 109 pixels wide in the game's 24-pixel
// face. The panel is centred on it, wide enough for the option strips.
constexpr float kHeadingCentre = 436 + 109 / 2.0f, kHeadingPlateWidth = 224;
constexpr float kPanelWidth = 548, kPanelLeft = kHeadingCentre - kPanelWidth / 2;
// The option lines' hit rectangles: each line's text starts at its left edge.
struct OptionLine {
    float left, right, baseline;
};
constexpr OptionLine kDifficulty{306, 736, 174}, kAutoContinue{318, 730, 240};
// Both strips run from the leftmost to the rightmost end of the two hit rectangles, so
// the rows line up.
constexpr float kStripMargin = 14;
constexpr float kStripLeft = std::min(kDifficulty.left, kAutoContinue.left) - kStripMargin;
constexpr float kStripRight = std::max(kDifficulty.right, kAutoContinue.right) + kStripMargin;

TextStyle Hint(float size) {
    TextStyle style;
    style.face = Face::Sans;
    style.size = size;
    style.paint = Solid(Rgba::Hex(0xD9D2FF));
    style.outline = kInk;
    style.outlineWidth = 2.0f;
    return style;
}

// A lighter strip behind a clickable option line, covering both lines' hit rectangles.
void OptionStrip(Canvas& canvas, const OptionLine& line) {
    const float baseline = line.baseline;
    const Shape strip = RoundRect(kStripLeft, baseline - 30, kStripRight - kStripLeft, 40, 12);
    canvas.FillOutlined(strip,
                        LinearGradient(0, baseline - 30, Rgba::Hex(0x4A3F8C), 0, baseline + 10,
                                       Rgba::Hex(0x2E2660)),
                        Rgba::Hex(0xA99FE8), 2.0f);
    const float tip = kStripRight - kStripMargin + 4;
    canvas.FillOutlined(
        Polygon({tip - 8, baseline - 16, tip, baseline - 10, tip - 8, baseline - 4}),
        Rgba::Hex(0xFFE14D), kInk, 1.5f);
}

} // namespace

Canvas MakeOptions() {
    Canvas canvas(kScreenWidth, kScreenHeight);
    StarrySky(canvas, 404);
    DrawPlanet(canvas, 1, 120, 150, 70);
    DrawPlanet(canvas, 2, 915, 520, 70);
    TextPanel(canvas, kPanelLeft, 28, kPanelWidth, 612);
    // Heading plate centred on the game's "OPTIONS" (baseline 76).
    canvas.FillOutlined(
        RoundRect(kHeadingCentre - kHeadingPlateWidth / 2, 44, kHeadingPlateWidth, 44, 14),
        Rgba::Hex(0xE8473B), kInk, 3.0f);
    OptionStrip(canvas, kDifficulty);
    OptionStrip(canvas, kAutoContinue);
    DrawText(canvas, "Click a line to change it", kHeadingCentre, 290, Hint(17), Align::Centre);
    DrawText(canvas, "HARDER: the countdown runs faster", kHeadingCentre, 326, Hint(15),
             Align::Centre);
    DrawText(canvas, "and clocks give less time.", kHeadingCentre, 346, Hint(15), Align::Centre);
    DrawText(canvas, "Auto Game Continue ON: START goes on from", kHeadingCentre, 376, Hint(15),
             Align::Centre);
    DrawText(canvas, "the last planet you reached.", kHeadingCentre, 396, Hint(15), Align::Centre);
    canvas.Fill(RoundRect(kHeadingCentre - 212, 420, 424, 3, 1.5f), Rgba::Hex(0x8A7FD0));
    // Keypad tray under the five digit buttons the game draws.
    canvas.FillOutlined(RoundRect(kKeypadLeft - 12, kKeypadTop - 8, 4 * kKeyStep + kKeySize + 24,
                                  kKeySize + 16, 12),
                        Rgba::Hex(0x0B0820), Rgba::Hex(0x8A7FD0), 2.0f);
    for (int key = 0; key < 5; ++key)
        canvas.Fill(RoundRect(kKeypadLeft + kKeyStep * float(key) - 3, kKeypadTop - 3, kKeySize + 6,
                              kKeySize + 6, 9),
                    Rgba::Hex(0x5CE1FF, 0.25f));
    // The frame of the entry box, with a faint mark for each of the seven slots.
    canvas.FillOutlined(RoundRect(kEntryLeft - 8, kEntryTop - 8, kEntryWidth + 16, kSlot + 16, 10),
                        Rgba::Hex(0x3A2F6B), kInk, 3.0f);
    canvas.Fill(RoundRect(kEntryLeft, kEntryTop, kEntryWidth, kSlot, 0), Rgba::Hex(0x6A5FB0));
    for (int slot = 0; slot < 7; ++slot)
        canvas.Fill(RoundRect(kEntryLeft + kSlot * float(slot) + 8, kEntryTop + 26, 16, 3, 1.5f),
                    Rgba::Hex(0xFFFFFF, 0.6f));
    // The keypad is mouse-only: say so.
    DrawText(canvas, "Click the digits to enter the code shown", kKeypadCentre, 596, Hint(15),
             Align::Centre);
    DrawText(canvas, "after a planet is won", kKeypadCentre, 616, Hint(15), Align::Centre);
    BottomButton(canvas, 448, "BACK");
    return canvas;
}

} // namespace assetgen
