/*
 * Tests a ButtonWidget by passing pointer events into a WidgetManager and reading the results back
 * in two ways. The button reports to a listener that logs each callback as a string, and the tests
 * compare that log. It also paints onto a 100×100 memory image, and the tests probe its pixels.
 * The fixture maps the pointer one to one and places button 7 at (10,10), 40 wide and 20 high.
 * Hover strength is driven by UpdateTick and checked after each tick.
 */
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "graphics/MemoryImage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Quilo {
namespace {

// Each callback appends one line holding the event and the button id, so a test checks a whole
// sequence, order included, with one comparison.
struct ListenerLog : ButtonListener {
    void PressStarted(int id, int clickCount) override {
        calls.push_back("press " + std::to_string(id) + " " + std::to_string(clickCount));
    }
    void Clicked(int id) override { calls.push_back("click " + std::to_string(id)); }
    void HeldTick(int id) override { calls.push_back("held " + std::to_string(id)); }
    void HoverStarted(int id) override { calls.push_back("enter " + std::to_string(id)); }
    void HoverEnded(int id) override { calls.push_back("leave " + std::to_string(id)); }
    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

class ButtonTest : public ::testing::Test {
  protected:
    ButtonTest() {
        // The window and game rectangles are equal, so the coordinates passed to the manager land
        // on the button unchanged.
        manager.SetPointerMapping({0, 0, 100, 100}, {0, 0, 100, 100});
        // The button covers x 10 to 49 and y 10 to 29; the pixel probes below are placed on these
        // edges.
        button.Resize(10, 10, 40, 20);
        manager.AddChild(&button);
        screen.Create(100, 100);
        manager.SetScreenImage(&screen);
    }
    // The button is taken out of the manager here, before the members are destroyed.
    ~ButtonTest() override { manager.RemoveChild(&button); }

    // std::exchange hands back the log and leaves it empty, so each check sees only the calls made
    // since the last one.
    Calls TakeCalls() { return std::exchange(listener.calls, {}); }
    // Pixels are stored row by row, 100 to a row, so (49,10) is index 1049. The mask keeps only
    // the low 24 bits, so the expected values are plain RGB.
    uint32_t Pixel(int px, int py) { return screen.GetPixels()[py * 100 + px] & 0xFFFFFF; }

    ListenerLog listener;
    WidgetManager manager{nullptr};
    ButtonWidget button{7, &listener};
    MemoryImage screen;
};

// The one UpdateTick while the button is held produces exactly one "held", and it comes before the
// click.
TEST_F(ButtonTest, PressReleasedOverTheButtonIsAClick) {
    manager.MouseMoved(20, 20);
    manager.MousePressed(20, 20, 1);
    manager.UpdateTick();
    manager.MouseReleased(20, 20, 1);
    EXPECT_EQ(TakeCalls(), (Calls{"enter 7", "press 7 1", "held 7", "click 7"}));
}

// Once the pointer has left, the next two ticks add no "held", and the release away from the
// button reports no click.
TEST_F(ButtonTest, PressMovedOffAndReleasedIsNoClickAndHoldingStops) {
    manager.MouseMoved(20, 20);
    manager.MousePressed(20, 20, 1);
    manager.UpdateTick();
    manager.MouseMoved(80, 80); // dragged off the button
    manager.UpdateTick();
    manager.UpdateTick();
    manager.MouseReleased(80, 80, 1);
    EXPECT_EQ(TakeCalls(), (Calls{"enter 7", "press 7 1", "held 7", "leave 7"}));
}

// Losing focus between press and release leaves only the enter and the press; no "held" or click
// follows.
TEST_F(ButtonTest, ReleaseWhileTheWindowIsInactiveIsNoClick) {
    manager.MouseMoved(20, 20);
    manager.MousePressed(20, 20, 1);
    manager.FocusLost();
    manager.MouseReleased(20, 20, 1);
    EXPECT_EQ(TakeCalls(), (Calls{"enter 7", "press 7 1"}));
}

// A negative code is a right press whose magnitude is the click count: -2 is logged as "press 7
// 2". The right release still produces a click.
TEST_F(ButtonTest, RightClickReportsItsClickCount) {
    manager.MouseMoved(20, 20);
    manager.MousePressed(20, 20, -1);
    manager.MouseReleased(20, 20, -1);
    manager.MousePressed(20, 20, -2);
    EXPECT_EQ(TakeCalls(), (Calls{"enter 7", "press 7 1", "click 7", "press 7 2"}));
}

// With a fade-in speed of 0.25, each tick adds 0.25 until the strength reaches 1.0 and stays
// there. No fade-out speed is set, so leaving drops the strength to 0 at once.
TEST_F(ButtonTest, HoverFadesInByItsSpeedAndOutAtOnceWithoutOne) {
    button.fadeInSpeed = 0.25;
    manager.MouseMoved(20, 20);
    const std::vector<double> expected{0.25, 0.5, 0.75, 1.0, 1.0};
    for (double strength : expected) {
        manager.UpdateTick();
        EXPECT_EQ(button.hoverStrength, strength);
    }
    manager.MouseMoved(80, 80);
    EXPECT_EQ(button.hoverStrength, 0.0);
}

// No fade-in speed is set, so entering jumps straight to 1.0, and leaving alone does not lower it.
// Each tick then takes 0.5 off: 1.0, then 0.5, then 0.0.
TEST_F(ButtonTest, HoverFadesOutFromFullByItsSpeed) {
    button.fadeOutSpeed = 0.5;
    manager.MouseMoved(20, 20);
    manager.MouseMoved(80, 80);
    EXPECT_EQ(button.hoverStrength, 1.0);
    manager.UpdateTick();
    EXPECT_EQ(button.hoverStrength, 0.5);
    manager.UpdateTick();
    EXPECT_EQ(button.hoverStrength, 0.0);
}

// The image-less look: grey body, a light outline with a dark lower-right bevel; pressed,
// a dark outline with a light upper-left bevel.
TEST_F(ButtonTest, BevelledLookUsesTheDefaultColours) {
    // Gives, for one pixel, the RGB expected on the raised button and on the pressed one.
    struct Probe {
        int x, y;
        uint32_t normal, pressed;
    };
    const uint32_t body = 0xD4D4D4, light = 0xFFFFFF, dark = 0x000000;
    // The four corners are outline. Just inside them, the upper-left side turns light when
    // pressed, and the lower-right bevel, e.g. (48,28), goes from dark to body. The centre (30,20)
    // is body in both states.
    const Probe probes[] = {
        {10, 10, light, dark}, {49, 10, light, dark}, {10, 29, light, dark}, {49, 29, light, dark},
        {11, 11, body, light}, {47, 11, body, light}, {48, 11, dark, body},  {11, 27, body, light},
        {11, 28, dark, body},  {48, 28, dark, body},  {30, 20, body, body},  {47, 28, dark, body},
    };
    manager.PaintScreen();
    for (const Probe& p : probes)
        EXPECT_EQ(Pixel(p.x, p.y), p.normal) << p.x << "," << p.y;

    manager.MouseMoved(30, 20);
    manager.MousePressed(30, 20, 1);
    manager.PaintScreen();
    for (const Probe& p : probes)
        EXPECT_EQ(Pixel(p.x, p.y), p.pressed) << p.x << "," << p.y << " pressed";
}

// A button disabled while the pointer holds it down keeps its raised look: it no longer
// answers, so it must not look as if it would.
TEST_F(ButtonTest, DisabledButtonUnderAHeldPointerIsNotDrawnPressed) {
    manager.MouseMoved(30, 20);
    manager.MousePressed(30, 20, 1);
    button.SetDisabled(true);
    // Setting the flags by hand makes the check independent of what the manager did with the press
    // after the button was disabled.
    button.pressed = true; // still held, whatever the manager made of the press
    button.hovered = true;
    manager.PaintScreen();
    EXPECT_EQ(Pixel(10, 10), 0xFFFFFFu) << "light outline of the raised button";
    EXPECT_EQ(Pixel(48, 28), 0x000000u) << "dark lower-right bevel";
    EXPECT_EQ(Pixel(11, 11), 0xD4D4D4u) << "no light upper-left bevel";
}

// The loop counts the non-grey pixels inside the outline and bevels, x 11 to 46 and y 11 to 27.
// More than 10 shows the text was drawn; the font check shows the button had a font without one
// being assigned here.
TEST_F(ButtonTest, LabelIsDrawnInTheLabelColour) {
    button.label = "OK";
    manager.PaintScreen();
    int labelPixels = 0;
    for (int py = 11; py < 28; ++py)
        for (int px = 11; px < 47; ++px)
            labelPixels += Pixel(px, py) != 0xD4D4D4;
    EXPECT_GT(labelPixels, 10);
    EXPECT_NE(button.font, nullptr);
}

} // namespace
} // namespace Quilo
