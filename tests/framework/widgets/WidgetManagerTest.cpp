/*
 * Tests WidgetManager on several fronts: child ordering, the update walk, pointer routing and
 * capture, focus, keys, and painting. Most tests use RecordingWidget children, which append
 * "name:event" lines to a log the fixture shares. The fixture maps the pointer one to one over
 * 100×100 and owns its widgets through unique_ptr. Add inserts a widget with a z-order, and Order
 * reads the child list back as names. Small local Widget subclasses cover click-code decoding,
 * digit counting and clipped painting onto a MemoryImage.
 */
#include "framework/widgets/WidgetManager.h"
#include "../RecordingWidget.h"
#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"

#include <gtest/gtest.h>

#include <memory>

namespace Quilo {
namespace {

using test::RecordingWidget;

class WidgetManagerTest : public ::testing::Test {
  protected:
    WidgetManagerTest() { manager.SetPointerMapping({0, 0, 100, 100}, {0, 0, 100, 100}); }

    // The z-order is set before AddChild, so the manager places the widget by it on insertion. The
    // fixture keeps ownership and returns only a raw pointer.
    RecordingWidget* Add(const std::string& name, Rect bounds, int zOrder = 0) {
        widgets.push_back(std::make_unique<RecordingWidget>(name, log, bounds));
        widgets.back()->zOrder = zOrder;
        manager.AddChild(widgets.back().get());
        return widgets.back().get();
    }

    // The static_cast holds because every child reaches the manager through Add as a
    // RecordingWidget.
    std::vector<std::string> Order() const {
        std::vector<std::string> names;
        for (Widget* w : manager.Children())
            names.push_back(static_cast<RecordingWidget*>(w)->name);
        return names;
    }

    std::vector<std::string> TakeLog() { return std::exchange(log, {}); }

    std::vector<std::string> log;
    WidgetManager manager{nullptr};
    std::vector<std::unique_ptr<RecordingWidget>> widgets; // destroyed before the manager
};

using Strings = std::vector<std::string>;

// Children sort by ascending z-order, and equal z-orders keep insertion order: a1, b0, c1, d2, e0
// become b, e, a, c, d. Each move below only reorders a widget within its own z-order group.
TEST_F(WidgetManagerTest, ChildrenAreOrderedByZOrderLaterOnTop) {
    Add("a", {}, 1);
    Add("b", {}, 0);
    Add("c", {}, 1);
    Add("d", {}, 2);
    Add("e", {}, 0);
    EXPECT_EQ(Order(), (Strings{"b", "e", "a", "c", "d"}));

    manager.LowerToBottom(widgets[2].get()); // c: below a, never below the 0s
    EXPECT_EQ(Order(), (Strings{"b", "e", "c", "a", "d"}));
    manager.RaiseToTop(widgets[1].get()); // b: on top of the other 0s only
    EXPECT_EQ(Order(), (Strings{"e", "b", "c", "a", "d"}));
    // MoveBehind puts a just before c; MoveInFrontOf then puts it just after c.
    manager.MoveBehind(widgets[0].get(), widgets[2].get()); // a behind c (same z-order)
    EXPECT_EQ(Order(), (Strings{"e", "b", "a", "c", "d"}));
    manager.MoveInFrontOf(widgets[0].get(), widgets[2].get());
    EXPECT_EQ(Order(), (Strings{"e", "b", "c", "a", "d"}));
}

// a removes itself and b removes c during the walk. The walk still goes on to d, and c's update
// never runs.
TEST_F(WidgetManagerTest, RemovingDuringUpdateNeitherSkipsNorRepeats) {
    RecordingWidget* a = Add("a", {});
    RecordingWidget* b = Add("b", {});
    RecordingWidget* c = Add("c", {});
    Add("d", {});
    a->onUpdate = [&] { manager.RemoveChild(a); }; // itself
    b->onUpdate = [&] { manager.RemoveChild(c); }; // the next sibling
    c->onUpdate = [&] { ADD_FAILURE() << "c was removed"; };
    manager.UpdateTick();
    EXPECT_EQ(TakeLog(), (Strings{"a:update", "b:update", "d:update"}));
    EXPECT_EQ(Order(), (Strings{"b", "d"}));
    // A removed widget has its manager and parent links cleared.
    EXPECT_EQ(a->Manager(), nullptr);
    EXPECT_EQ(c->Parent(), nullptr);
}

// Raising a during its own update moves it to the end. The walk does not update it a second time
// that tick, and the next tick updates b first.
TEST_F(WidgetManagerTest, AWidgetReachedTwiceInOneTickUpdatesOnce) {
    RecordingWidget* a = Add("a", {});
    Add("b", {});
    a->onUpdate = [&] { manager.RaiseToTop(a); }; // the walk meets it again at the end
    manager.UpdateTick();
    EXPECT_EQ(TakeLog(), (Strings{"a:update", "b:update"}));
    manager.UpdateTick();
    EXPECT_EQ(TakeLog(), (Strings{"b:update", "a:update"}));
}

// a gets kUpdateBit in the second slot of its flag changes, and b gets kAutoDirtyBit in the first.
// After that, only b is updated, and UpdateTick returns true.
TEST_F(WidgetManagerTest, FlagsDecideWhoUpdates) {
    RecordingWidget* a = Add("a", {});
    RecordingWidget* b = Add("b", {});
    a->flagChanges = {0, kUpdateBit};
    b->flagChanges = {kAutoDirtyBit, 0};
    manager.PaintScreen();             // nothing to paint on; the dirty marks stay
    EXPECT_TRUE(manager.UpdateTick()); // b marks itself dirty every pass
    EXPECT_EQ(TakeLog(), (Strings{"b:update"}));
}

// The second press lands on b and moves the hover there ("b:move 10,10" is 60 minus b's x of 50).
// The press itself still goes to a, which holds the capture. The capture ends only once both
// buttons are up.
TEST_F(WidgetManagerTest, HeldButtonsKeepTheCaptureUntilAllAreUp) {
    Add("a", {0, 0, 50, 50});
    Add("b", {50, 0, 50, 50});
    manager.MousePressed(10, 10, 1);
    manager.MousePressed(60, 10, -1); // elsewhere, but a holds the capture
    manager.MouseReleased(60, 10, 1);
    EXPECT_EQ(manager.GetCapture(), widgets[0].get());
    manager.MouseReleased(60, 10, -1);
    EXPECT_EQ(manager.GetCapture(), nullptr);
    // The second press moves the hover to b but still goes to a.
    EXPECT_EQ(TakeLog(), (Strings{"a:enter", "a:move 10,10", "a:press 1 10,10", "a:leave",
                                  "b:enter", "b:move 10,10", "a:press -1 60,10",
                                  "a:release 1 60,10", "a:release -1 60,10"}));
}

// A disabled widget gets no hit and no capture, and the press produces no log line at all.
TEST_F(WidgetManagerTest, DisabledWidgetsAreNeverFound) {
    RecordingWidget* a = Add("a", {0, 0, 50, 50});
    a->SetDisabled(true);
    EXPECT_EQ(manager.FindWidgetAt(10, 10), nullptr);
    manager.MousePressed(10, 10, 1);
    EXPECT_EQ(manager.GetCapture(), nullptr);
    EXPECT_TRUE(TakeLog().empty());
}

// The insets shrink the hit area but not the local coordinates: (20,25) is (10,15) from the
// widget's origin. The probes show the order is left, top, right, bottom. For example, the right
// inset 7 makes x 42 the last hit, because 10 + 40 - 7 = 43 is the first miss.
TEST_F(WidgetManagerTest, HitTestingHonoursInsetsHiddenAndSelfHittable) {
    RecordingWidget* a = Add("a", {10, 10, 40, 40});
    a->hitInsets = {5, 5, 5, 5};
    int localX = -1;
    int localY = -1;
    EXPECT_EQ(manager.FindWidgetAt(12, 12), nullptr);
    EXPECT_EQ(manager.FindWidgetAt(20, 25, &localX, &localY), a);
    EXPECT_EQ(localX, 10);
    EXPECT_EQ(localY, 15);
    // Each side's inset on its own: the last pixel inside and the first one outside.
    a->hitInsets = {2, 3, 7, 11};
    const struct {
        int x, y;
        bool hit;
    } probes[] = {{12, 13, true}, {11, 20, false}, {20, 12, false},
                  {42, 38, true}, {43, 20, false}, {20, 39, false}};
    for (const auto& probe : probes)
        EXPECT_EQ(manager.FindWidgetAt(probe.x, probe.y) == a, probe.hit)
            << probe.x << "," << probe.y;
    // With selfHittable off, the widget, which has no children, gives no hit. Hidden, it gives
    // none either.
    a->selfHittable = false;
    EXPECT_EQ(manager.FindWidgetAt(20, 25), nullptr);
    a->selfHittable = true;
    a->SetVisible(false);
    EXPECT_EQ(manager.FindWidgetAt(20, 25), nullptr);
}

// PushModal takes focus and hover away from below, which logs leave and blur. Only the modal
// widget can be hit until PopModal, which gives focus back to below but not hover.
TEST_F(WidgetManagerTest, ModalWidgetBlocksBelowAndGivesFocusBack) {
    RecordingWidget* below = Add("below", {0, 0, 100, 100});
    manager.SetFocus(below);
    manager.MouseMoved(10, 10);
    RecordingWidget* modal = Add("modal", {50, 50, 20, 20});
    manager.PushModal(modal);
    EXPECT_EQ(manager.GetFocus(), nullptr);
    EXPECT_EQ(manager.GetHover(), nullptr);
    EXPECT_EQ(manager.FindWidgetAt(10, 10), nullptr);
    EXPECT_EQ(manager.FindWidgetAt(55, 55), modal);
    manager.PopModal(modal);
    EXPECT_EQ(manager.GetFocus(), below);
    EXPECT_EQ(manager.FindWidgetAt(10, 10), below);
    // Adding the modal widget rechecks the pointer (a second move) before it blocks.
    EXPECT_EQ(TakeLog(), (Strings{"below:focus", "below:enter", "below:move 10,10",
                                  "below:move 10,10", "below:leave", "below:blur", "below:focus"}));
}

// FocusLost sends a keyup for each held key in press order, here kVkShift then 'X', and only then
// a blur. FocusGained refocuses the same widget.
TEST_F(WidgetManagerTest, DeactivationReleasesEveryHeldKey) {
    RecordingWidget* a = Add("a", {});
    manager.SetFocus(a);
    manager.KeyPressed(kVkShift);
    manager.KeyPressed('X');
    TakeLog();
    manager.FocusLost();
    EXPECT_EQ(TakeLog(), (Strings{"a:keyup 16", "a:keyup 88", "a:blur"}));
    EXPECT_FALSE(manager.IsKeyDown(kVkShift));
    EXPECT_FALSE(manager.IsWindowActive());
    manager.FocusGained();
    EXPECT_EQ(TakeLog(), (Strings{"a:focus"}));
}

// Tab follows focusNext. Shift is never released, so the second Tab follows focusPrev.
TEST_F(WidgetManagerTest, TabFollowsFocusLinksAndShiftGoesBack) {
    RecordingWidget* a = Add("a", {});
    RecordingWidget* b = Add("b", {});
    a->focusNext = b;
    b->focusPrev = a;
    manager.SetFocus(a);
    manager.KeyPressed(kVkTab);
    EXPECT_EQ(manager.GetFocus(), b);
    manager.KeyPressed(kVkShift);
    manager.KeyPressed(kVkTab);
    EXPECT_EQ(manager.GetFocus(), a);
}

// Removing the widget logs, in order, a leave, a release carrying the held click code 3 at the
// last point, and a blur.
TEST_F(WidgetManagerTest, RemovingAWidgetForgetsHoverCaptureAndFocus) {
    RecordingWidget* a = Add("a", {0, 0, 50, 50});
    manager.SetFocus(a);
    manager.MousePressed(10, 10, 3);
    TakeLog();
    manager.RemoveChild(a);
    EXPECT_EQ(manager.GetCapture(), nullptr);
    EXPECT_EQ(manager.GetHover(), nullptr);
    EXPECT_EQ(manager.GetFocus(), nullptr);
    EXPECT_EQ(TakeLog(), (Strings{"a:leave", "a:release 3 10,10", "a:blur"}));
}

// The manager takes the game size. A window point maps as (x - 160) × 1024 / 960 and y × 768 /
// 720, so (640,360) becomes (512,384).
TEST_F(WidgetManagerTest, PointerMappingScalesWindowPointsOntoTheGame) {
    WidgetManager scaled(nullptr);
    scaled.SetPointerMapping({160, 0, 960, 720}, {0, 0, 1024, 768});
    EXPECT_EQ(scaled.width, 1024);
    EXPECT_EQ(scaled.height, 768);
    scaled.MouseMoved(160 + 480, 360);
    EXPECT_EQ(scaled.LastPointerX(), 512);
    EXPECT_EQ(scaled.LastPointerY(), 384);
}

// With no focus, the wheel goes nowhere. With focus set, the wheel, typed characters and the
// Control keydown (17) all go to the focus. While Control is held, a typed tab goes to the
// Ctrl-Tab target instead.
TEST_F(WidgetManagerTest, WheelAndCharactersGoToTheFocus) {
    RecordingWidget* a = Add("a", {});
    RecordingWidget* target = Add("target", {});
    manager.WheelTurned(-1);
    EXPECT_TRUE(TakeLog().empty());
    manager.SetFocus(a);
    manager.SetCtrlTabTarget(target);
    TakeLog();
    manager.WheelTurned(2);
    manager.CharTyped('q');
    manager.KeyPressed(kVkControl);
    manager.CharTyped('\t');
    EXPECT_EQ(TakeLog(), (Strings{"a:wheel 2", "a:char q", "a:keydown 17", "target:char \t"}));
}

// Records the (button, click count) forms the default click-code handlers call.
class ButtonWidget : public Widget {
  public:
    using Widget::MousePressed;
    using Widget::MouseReleased;
    // The using declarations keep Widget's other overloads visible, so a three-argument click-code
    // call reaches Widget's version, which then calls these overrides.
    void MousePressed(int, int, int button, int clickCount) override {
        calls.push_back("press " + std::to_string(button) + "/" + std::to_string(clickCount));
    }
    void MouseReleased(int, int) override { calls.push_back("release"); }
    void MouseReleased(int, int, int button, int clickCount) override {
        calls.push_back("release " + std::to_string(button) + "/" + std::to_string(clickCount));
    }
    Strings calls;
};

// The sign of the code picks the button, with positive giving 0 and negative giving 1, and the
// magnitude is the click count. Code 3 gives button 2 with count 1.
TEST(Widget, ClickCodesBecomeButtonAndClickCount) {
    const struct {
        int code;
        const char* press;
    } cases[] = {
        {1, "press 0/1"}, {2, "press 0/2"}, {-1, "press 1/1"}, {-2, "press 1/2"}, {3, "press 2/1"}};
    for (const auto& c : cases) {
        ButtonWidget w;
        w.MousePressed(0, 0, c.code);
        EXPECT_EQ(w.calls, (Strings{c.press})) << c.code;
    }
    ButtonWidget w;
    // A release with code -2 calls the two-argument form first and then the decoded one, as
    // "release 1/2".
    w.MouseReleased(0, 0, -2);
    EXPECT_EQ(w.calls, (Strings{"release", "release 1/2"}));
}

// Zero counts as one digit, and the largest int, 2147483647, as ten.
TEST(Widget, CountDigits) {
    const struct {
        int n, digits;
    } cases[] = {{0, 1}, {9, 1}, {10, 2}, {99999, 5}, {2147483647, 10}};
    Widget w;
    for (const auto& c : cases)
        EXPECT_EQ(w.CountDigits(c.n), c.digits) << c.n;
}

TEST_F(WidgetManagerTest, InvalidateDirtiesOverlappingSiblingsAbove) {
    RecordingWidget* bottom = Add("bottom", {0, 0, 100, 100});
    RecordingWidget* middle = Add("middle", {10, 10, 20, 20});
    RecordingWidget* topNear = Add("topNear", {20, 20, 20, 20});
    RecordingWidget* topFar = Add("topFar", {80, 80, 10, 10});
    MemoryImage screen;
    screen.Create(100, 100);
    manager.SetScreenImage(&screen);
    // This first paint clears every dirty mark, so the checks that follow see only what Invalidate
    // marks.
    manager.PaintScreen();

    // Invalidate marks the widget and the siblings above it that overlap it, such as topNear at
    // 20..39. It leaves bottom, which is below, and topFar, which does not overlap.
    middle->Invalidate();
    EXPECT_FALSE(bottom->IsDirty());
    EXPECT_TRUE(middle->IsDirty());
    EXPECT_TRUE(topNear->IsDirty());
    EXPECT_FALSE(topFar->IsDirty());
    manager.PaintScreen();

    // Hiding it must repaint what was under it: the opaque bottom covers it and ends
    // the walk downward.
    middle->SetVisible(false);
    EXPECT_TRUE(bottom->IsDirty());
    EXPECT_TRUE(topNear->IsDirty());
    EXPECT_FALSE(topFar->IsDirty());
}

// Paints its whole area in one colour.
class SolidWidget : public Widget {
  public:
    // The bounds are given relative to the parent; the colour fills the whole widget on each draw.
    SolidWidget(Rect bounds, Color c) : colour(c) { Resize(bounds); }
    void Draw(Graphics& g) override {
        ++draws;
        g.SetColor(colour);
        g.FillRect(0, 0, width, height);
    }
    Color colour;
    int draws = 0;
};

// The parent covers screen pixels 2 to 5, and the child starts at (1,1) inside it, so at screen 3.
// (2,2) is therefore red and (3,3) blue. The child is cut off at the parent's edge, so (6,6) keeps
// the image's initial 0.
TEST(WidgetManagerPaint, DrawsDirtyWidgetsAtTheirPositionClipped) {
    WidgetManager manager(nullptr);
    manager.SetPointerMapping({0, 0, 8, 8}, {0, 0, 8, 8});
    MemoryImage screen;
    screen.Create(8, 8);
    manager.SetScreenImage(&screen);
    SolidWidget parent({2, 2, 4, 4}, {255, 0, 0, 255});
    SolidWidget child({1, 1, 10, 10}, {0, 0, 255, 255}); // reaches past its parent
    manager.AddChild(&parent);
    parent.AddChild(&child);

    EXPECT_TRUE(manager.PaintScreen());
    const uint32_t* pixels = screen.GetPixels();
    auto at = [&](int px, int py) { return pixels[py * 8 + px]; };
    EXPECT_EQ(at(2, 2), 0xFFFF0000u);
    EXPECT_EQ(at(3, 3), 0xFF0000FFu);
    EXPECT_EQ(at(5, 5), 0xFF0000FFu);
    EXPECT_EQ(at(6, 6), 0u); // outside the parent: clipped
    EXPECT_FALSE(parent.IsDirty());
    // No widget is dirty, so PaintScreen draws nothing and returns false, and the parent's draw
    // count stays at 1.
    EXPECT_FALSE(manager.PaintScreen()); // nothing dirty, nothing drawn
    EXPECT_EQ(parent.draws, 1);
    manager.RemoveChild(&parent);
}

} // namespace
} // namespace Quilo
