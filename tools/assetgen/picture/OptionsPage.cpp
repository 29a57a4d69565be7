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
// Every element sits on the keypad's centre line: the panel, the heading plate, the
// option strips and the clear button (the game centres its text lines on it too).
constexpr float kHeadingPlateWidth = 224;
constexpr float kPanelWidth = 548, kPanelLeft = kKeypadCentre - kPanelWidth / 2;
// The option lines' hit rectangles.
struct OptionLine {
    float left, right, baseline;
};
constexpr OptionLine kDifficulty{306, 736, 174}, kAutoContinue{318, 730, 240};
// Both strips reach past the farther end of either hit rectangle from the centre line, on
// both sides, so the rows line up and stay centred.
constexpr float kStripMargin = 14;
constexpr float kStripHalfWidth =
    std::max({kKeypadCentre - kDifficulty.left, kDifficulty.right - kKeypadCentre,
              kKeypadCentre - kAutoContinue.left, kAutoContinue.right - kKeypadCentre}) +
    kStripMargin;
constexpr float kStripLeft = kKeypadCentre - kStripHalfWidth;
constexpr float kStripRight = kKeypadCentre + kStripHalfWidth;
// The clear button the game tests under the entry box: 80 x 26, its top at 570.
constexpr float kClearWidth = 80, kClearTop = 570, kClearHeight = 26;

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
    // Heading plate behind the game's "OPTIONS" (baseline 76).
    canvas.FillOutlined(
        RoundRect(kKeypadCentre - kHeadingPlateWidth / 2, 44, kHeadingPlateWidth, 44, 14),
        Rgba::Hex(0xE8473B), kInk, 3.0f);
    OptionStrip(canvas, kDifficulty);
    OptionStrip(canvas, kAutoContinue);
    DrawText(canvas, "Click a line to change it", kKeypadCentre, 290, Hint(17), Align::Centre);
    DrawText(canvas, "HARDER: the countdown runs faster", kKeypadCentre, 326, Hint(15),
             Align::Centre);
    DrawText(canvas, "and clocks give less time.", kKeypadCentre, 346, Hint(15), Align::Centre);
    DrawText(canvas, "Auto Game Continue ON: START goes on from", kKeypadCentre, 376, Hint(15),
             Align::Centre);
    DrawText(canvas, "the last planet you reached.", kKeypadCentre, 396, Hint(15), Align::Centre);
    canvas.Fill(RoundRect(kKeypadCentre - 212, 420, 424, 3, 1.5f), Rgba::Hex(0x8A7FD0));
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
    DrawButtonPlate(canvas, kKeypadCentre - kClearWidth / 2, kClearTop, kClearWidth, kClearHeight,
                    "CLEAR", 14, Rgba::Hex(0x8A7FD0));
    DrawText(canvas, "Click the digits or type them (1-5, Backspace)", kKeypadCentre, 614, Hint(15),
             Align::Centre);
    DrawText(canvas, "to enter the code shown after a planet is won", kKeypadCentre, 632, Hint(15),
             Align::Centre);
    BottomButton(canvas, 448, "BACK");
    return canvas;
}

} // namespace assetgen
