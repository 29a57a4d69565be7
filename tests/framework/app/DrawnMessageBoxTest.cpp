// The message box drawn in the game's picture, where the system has none (a browser):
// answered by the keys and by clicks on its buttons, the player's input kept from the game
// meanwhile, the frame under it put back, and a quit request closing it unanswered. The
// player acts while the box sleeps, as a browser delivers input while the page has its turn.
#include "framework/app/ZurerEzaBase.h"
#include "framework/dialogs/Dialog.h"
#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"
#include "platform/VirtualKeys.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <vector>

namespace Quilo {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr Color kBackdropColour{40, 60, 90, 255};

// Each sleep is a moment of the player's: it runs the next step of the script.
class ScriptedClock : public Clock {
  public:
    uint32_t Ticks() override { return ticks_; }
    void Sleep(uint32_t ms) override {
        ticks_ += ms;
        ++sleeps;
        if (steps.empty()) {
            if (scriptEnded) scriptEnded();
            return;
        }
        const std::function<void()> step = std::move(steps.front());
        steps.pop_front();
        step();
    }

    std::deque<std::function<void()>> steps;
    // Runs at every sleep once the steps are done.
    std::function<void()> scriptEnded;
    int sleeps = 0;

  private:
    uint32_t ticks_ = 1000;
};

struct ScriptedClockHolder {
    ScriptedClock clock;
};

// The game below the box: a backdrop that counts the input and updates reaching it.
struct Backdrop : Widget {
    void Draw(Graphics& g) override {
        g.SetColor(kBackdropColour);
        g.FillRect(0, 0, width, height);
    }
    void MousePressed(int, int, int, int) override { ++inputs; }
    void KeyPressed(int) override { ++inputs; }
    void Update() override {
        Widget::Update();
        ++updates;
    }
    int inputs = 0;
    int updates = 0;
};

class BoxApp : public ScriptedClockHolder, public ZurerEzaBase {
  public:
    BoxApp() : ZurerEzaBase(clock) {
        width = kWidth;
        height = kHeight;
        screen.Create(kWidth, kHeight);
        WidgetManager& widgets = GetWidgetManager();
        widgets.SetPointerMapping({0, 0, kWidth, kHeight}, {0, 0, kWidth, kHeight});
        widgets.SetScreenImage(&screen);
        backdrop.Resize(0, 0, kWidth, kHeight);
        widgets.AddChild(&backdrop);
        widgets.PaintScreen();
        shownBefore = Pixels();
        // A box the script did not answer is closed as the window would be, never left
        // waiting.
        clock.scriptEnded = [this] { HandleWindowMessage({MessageType::Close, 0, 0}); };
    }
    ~BoxApp() override { GetWidgetManager().RemoveChild(&backdrop); }

    std::vector<uint32_t> Pixels() {
        const uint32_t* pixels = screen.GetPixels();
        return {pixels, pixels + kWidth * kHeight};
    }
    // The open box's button (first: OK or YES), or an empty rectangle.
    Rect ButtonOfBox(bool first) {
        const auto* dialog = dynamic_cast<Dialog*>(GetWidgetManager().GetModal());
        if (!dialog) return {};
        const DialogButton* button = first ? dialog->firstButton.get() : dialog->secondButton.get();
        return button ? button->GetBounds() : Rect{};
    }
    void Click(int x, int y) {
        HandleWindowMessage({MessageType::MouseMove, 0, PackPoint(x, y)});
        HandleWindowMessage({MessageType::LeftButtonDown, 0, PackPoint(x, y)});
        HandleWindowMessage({MessageType::LeftButtonUp, 0, PackPoint(x, y)});
    }
    void ClickButtonOfBox(bool first) {
        const Rect button = ButtonOfBox(first);
        ASSERT_GT(button.width, 0) << "no such button on the box";
        Click(button.x + button.width / 2, button.y + button.height / 2);
    }
    void Press(int key) { HandleWindowMessage({MessageType::KeyDown, uint64_t(key), 0}); }

    MemoryImage screen;
    Backdrop backdrop;
    std::vector<uint32_t> shownBefore;
};

TEST(DrawnMessageBox, KeysAndButtonsGiveTheirAnswers) {
    enum class Act { Return, Escape, FirstButton, SecondButton, ClickBelowThenEscape };
    struct Case {
        MessageBoxButtons buttons;
        Act act;
        MessageBoxAnswer answer;
    };
    using Buttons = MessageBoxButtons;
    using Answer = MessageBoxAnswer;
    const Case cases[] = {
        {Buttons::Ok, Act::Return, Answer::Ok},
        {Buttons::Ok, Act::Escape, Answer::Ok},
        {Buttons::Ok, Act::FirstButton, Answer::Ok},
        {Buttons::OkCancel, Act::Return, Answer::Ok},
        {Buttons::OkCancel, Act::Escape, Answer::Cancel},
        {Buttons::OkCancel, Act::FirstButton, Answer::Ok},
        {Buttons::OkCancel, Act::SecondButton, Answer::Cancel},
        {Buttons::YesNo, Act::Return, Answer::Yes},
        {Buttons::YesNo, Act::Escape, Answer::No},
        {Buttons::YesNo, Act::FirstButton, Answer::Yes},
        {Buttons::YesNo, Act::SecondButton, Answer::No},
        {Buttons::YesNo, Act::ClickBelowThenEscape, Answer::No},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "buttons " << int(c.buttons) << ", act " << int(c.act));
        BoxApp app;
        bool drawnWhileWaiting = false;
        // The first moments pass without input: the box is on the screen by then.
        app.clock.steps.push_back([] {});
        app.clock.steps.push_back([&] {
            drawnWhileWaiting = app.Pixels() != app.shownBefore;
            switch (c.act) {
            case Act::Return:
                app.Press(kVkReturn);
                break;
            case Act::Escape:
                app.Press(kVkEscape);
                break;
            case Act::FirstButton:
            case Act::SecondButton:
                app.ClickButtonOfBox(c.act == Act::FirstButton);
                break;
            case Act::ClickBelowThenEscape:
                app.Click(3, 3);
                app.Press('A');
                app.Press(kVkEscape);
                break;
            }
        });
        const MessageBoxAnswer answer = app.ShowDrawnMessageBox(c.buttons, "Question", "Keep it?");
        EXPECT_EQ(answer, c.answer);
        EXPECT_TRUE(drawnWhileWaiting);
        EXPECT_TRUE(app.clock.steps.empty()) << "the box closed before the player answered";
        // The game got none of it, ran no update, and shows the frame it showed before.
        EXPECT_EQ(app.backdrop.inputs, 0);
        EXPECT_EQ(app.backdrop.updates, 0);
        EXPECT_EQ(app.QueuedMessageCount(), 0u);
        EXPECT_EQ(app.GetWidgetManager().GetModal(), nullptr);
        EXPECT_TRUE(app.Pixels() == app.shownBefore) << "the box left its picture behind";
    }
}

TEST(DrawnMessageBox, WaitsAsLongAsThePlayerTakesSleepingEachPass) {
    BoxApp app;
    for (int i = 0; i < 500; ++i)
        app.clock.steps.push_back([] {});
    app.clock.steps.push_back([&] { app.Press(kVkReturn); });
    EXPECT_EQ(app.ShowDrawnMessageBox(MessageBoxButtons::YesNo, "Question", "Keep it?"),
              MessageBoxAnswer::Yes);
    EXPECT_EQ(app.clock.sleeps, 501);
}

TEST(DrawnMessageBox, AQuitRequestClosesItUnansweredAndStaysQueued) {
    BoxApp app;
    app.clock.steps.push_back([&] { app.HandleWindowMessage({MessageType::Close, 0, 0}); });
    EXPECT_EQ(app.ShowDrawnMessageBox(MessageBoxButtons::YesNo, "Question", "Keep it?"),
              MessageBoxAnswer::None);
    // The loop still gets the close, and shuts down with the settings saved.
    EXPECT_EQ(app.QueuedMessageCount(), 1u);
    EXPECT_TRUE(app.Pixels() == app.shownBefore);
}

TEST(DrawnMessageBox, NothingIsShownWithoutAPicture) {
    BoxApp app;
    app.GetWidgetManager().SetScreenImage(nullptr);
    EXPECT_EQ(app.ShowDrawnMessageBox(MessageBoxButtons::Ok, "Note", "Nobody sees this"),
              MessageBoxAnswer::None);
    EXPECT_EQ(app.clock.sleeps, 0);
}

} // namespace
} // namespace Quilo
