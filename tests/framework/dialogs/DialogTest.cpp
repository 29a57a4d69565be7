/*
 * Exercises Dialog inside a 1024x768 WidgetManager: where each DialogButtons mode puts its
 * buttons, how those buttons join and leave the manager's child list with the dialog, how clicks
 * reach a DialogListener, how colours and dragging behave, and what the default look paints. The
 * fixture adds an opaque backdrop first, so blended pixels such as the shadow can be checked
 * against a known colour. Make places a dialog with id 42 at (256, 153), sized 512x200, reporting
 * to log. Pixel reads the screen only after PaintScreen. The last two tests drive AwaitButton's
 * wait loop through TestApp's onUpdate hook.
 */
#include "framework/dialogs/Dialog.h"
#include "../TestApp.h"
#include "framework/widgets/WidgetManager.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace Quilo {
namespace {

// Records each listener callback as a "press"/"click" string with the dialog and button ids, so
// tests can compare the whole sequence and order at once.
struct DialogLog : DialogListener {
    void DialogPressStarted(int dialogId, int buttonId) override {
        calls.push_back("press " + std::to_string(dialogId) + " " + std::to_string(buttonId));
    }
    void DialogClicked(int dialogId, int buttonId) override {
        calls.push_back("click " + std::to_string(dialogId) + " " + std::to_string(buttonId));
    }
    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

// A 1024x768 manager with an opaque backdrop under whatever the test adds.
class DialogTest : public ::testing::Test {
  protected:
    // Pointer input maps one to one onto screen pixels, and the backdrop is added first so it
    // stays below everything that tests add later.
    DialogTest() {
        manager.SetPointerMapping({0, 0, 1024, 768}, {0, 0, 1024, 768});
        screen.Create(1024, 768);
        manager.SetScreenImage(&screen);
        backdrop.Resize(0, 0, 1024, 768);
        manager.AddChild(&backdrop);
    }
    ~DialogTest() override { manager.RemoveChild(&backdrop); }

    // The returned dialog must stay alive while it is a child of the manager; the tests remove it
    // or let the fixture outlive it.
    std::unique_ptr<Dialog> Make(DialogButtons buttons, std::string footer = "") {
        auto dialog = std::make_unique<Dialog>(42, false, "", "", std::move(footer), buttons, &log);
        dialog->Resize(256, 153, 512, 200);
        manager.AddChild(dialog.get());
        return dialog;
    }
    // Drops the alpha byte so probes compare only RGB, as 0xRRGGBB.
    uint32_t Pixel(int px, int py) { return screen.GetPixels()[py * 1024 + px] & 0xFFFFFF; }

    struct Backdrop : Widget {
        void Draw(Graphics& g) override {
            g.SetColor({200, 100, 50, 255});
            g.FillRect(0, 0, width, height);
        }
    } backdrop;
    DialogLog log;
    // Declared after backdrop and log, so it is built after them; the destructor removes the
    // backdrop before the members are destroyed.
    WidgetManager manager{nullptr};
    MemoryImage screen;
};

TEST_F(DialogTest, ButtonsSitOnTheBottomRowInFrontOfTheDialog) {
    auto dialog = Make(DialogButtons::YesNo);
    ASSERT_TRUE(dialog->firstButton && dialog->secondButton);
    EXPECT_EQ(dialog->firstButton->label, "YES");
    EXPECT_EQ(dialog->secondButton->label, "NO");
    // (512 - 2 x 24 - 8) / 2 = 228 wide, 24 + 24 up from the bottom.
    EXPECT_EQ(dialog->firstButton->GetBounds(), (Rect{280, 305, 228, 24}));
    EXPECT_EQ(dialog->secondButton->GetBounds(), (Rect{516, 305, 228, 24}));
    // Adding the dialog also adds its buttons to the manager, right after the dialog itself.
    const std::vector<Widget*> order(manager.Children().begin(), manager.Children().end());
    EXPECT_EQ(order, (std::vector<Widget*>{&backdrop, dialog.get(), dialog->firstButton.get(),
                                           dialog->secondButton.get()}));

    // Raising the dialog carries its buttons above it, so the second button ends up last, on top.
    manager.RaiseToTop(&backdrop);
    manager.RaiseToTop(dialog.get());
    EXPECT_EQ(manager.Children().back(), dialog->secondButton.get());

    // Removing the dialog takes its buttons out too, leaving only the backdrop.
    manager.RemoveChild(dialog.get());
    EXPECT_EQ(manager.Children().size(), 1u);
}

TEST_F(DialogTest, FooterModeMakesTheFooterTheOnlyButton) {
    auto dialog = Make(DialogButtons::Footer, "Continue");
    ASSERT_TRUE(dialog->firstButton);
    EXPECT_FALSE(dialog->secondButton);
    EXPECT_EQ(dialog->firstButton->label, "Continue");
    // One button spans the inner width: 512 - 2 x 24 = 464.
    EXPECT_EQ(dialog->firstButton->GetBounds(), (Rect{280, 305, 464, 24}));
    // Only the button row counts, not a footer line.
    EXPECT_EQ(dialog->MeasureHeight(512), 48 + 24 + 8);

    // Never added to the manager; it is used only for measuring.
    Dialog textOnly(1, false, "", "", "Continue", DialogButtons::None, &log);
    const int textOnlyHeight = textOnly.MeasureHeight(512); // makes the fonts
    // With no buttons the height is the two 24-pixel margins plus one title line, even though
    // title and body are empty.
    EXPECT_EQ(textOnlyHeight, 48 + textOnly.titleFont->GetLineSpacing());
}

TEST_F(DialogTest, ClickingAButtonStoresTheResultAndTellsTheOwner) {
    auto dialog = Make(DialogButtons::OkCancel);
    EXPECT_EQ(dialog->secondButton->label, "CANCEL");
    EXPECT_EQ(dialog->result, Dialog::kNoResult);
    // (600, 310) falls inside the second button (x 516..743, y 305..328), whose id is 1001; the
    // press is reported on press and the click on release.
    manager.MouseMoved(600, 310);
    manager.MousePressed(600, 310, 1);
    manager.MouseReleased(600, 310, 1);
    EXPECT_EQ(dialog->result, Dialog::kNoButton);
    EXPECT_EQ(log.calls, (Calls{"press 42 1001", "click 42 1001"}));
}

// ToPacked is ARGB, so {10, 20, 30, 255} packs to 0xFF0A141E; colour 3 feeds each button's colour
// 0 and colour 4 its colour 1.
TEST_F(DialogTest, ColourThreeAndFourRecolourTheButtonLabels) {
    auto dialog = Make(DialogButtons::YesNo);
    // They start as the dialog's own colours 3 and 4.
    EXPECT_EQ(dialog->firstButton->GetColor(0).ToPacked(), dialog->GetColor(3).ToPacked());
    EXPECT_EQ(dialog->firstButton->GetColor(1).ToPacked(), dialog->GetColor(4).ToPacked());
    dialog->SetColor(3, {10, 20, 30, 255});
    dialog->SetColor(4, {40, 50, 60, 255});
    for (DialogButton* button : {dialog->firstButton.get(), dialog->secondButton.get()}) {
        EXPECT_EQ(button->GetColor(0).ToPacked(), 0xFF0A141Eu);
        EXPECT_EQ(button->GetColor(1).ToPacked(), 0xFF28323Cu);
    }
}

// The dialog's x may range from -8 to 1024 - 512 + 8 = 520, and its y from -8 to 768 - 200 + 8 =
// 576.
TEST_F(DialogTest, DraggingStopsEightPixelsBeyondTheEdges) {
    auto dialog = Make(DialogButtons::None);
    manager.MouseMoved(356, 163);
    manager.MousePressed(356, 163, 1); // grab point (100, 10)
    manager.MouseMoved(-500, -500);
    EXPECT_EQ(dialog->GetBounds(), (Rect{-8, -8, 512, 200}));
    manager.MouseMoved(5000, 5000);
    EXPECT_EQ(dialog->GetBounds(), (Rect{520, 576, 512, 200}));
    // The pointer slid to the grab point's limit inside the dialog: it now drags from there.
    EXPECT_EQ(dialog->dragX, 503);
    EXPECT_EQ(dialog->dragY, 191);
    manager.MouseMoved(900, 700);
    // The new position is the pointer minus the new grab point: 900 - 503 = 397 and 700 - 191 =
    // 509.
    EXPECT_EQ(dialog->GetBounds(), (Rect{397, 509, 512, 200}));
    manager.MouseReleased(900, 700, 1);
    EXPECT_FALSE(dialog->dragging);
    // Once released, moving the pointer no longer moves the dialog.
    manager.MouseMoved(0, 0);
    EXPECT_EQ(dialog->GetBounds().x, 397);
}

// The code-drawn background: white outline 12 pixels in, grey fill, a half-black shadow
// along the right and bottom edges, and the backdrop untouched around it. The YES button
// draws its grey bevel.
TEST_F(DialogTest, DefaultLookUsesTheDefaultColours) {
    auto dialog = Make(DialogButtons::YesNo);
    manager.PaintScreen();
    const int left = 256;
    const int top = 153;
    struct Probe {
        int x, y;
        uint32_t rgb;
    };
    // 0xC86432 is the backdrop's {200, 100, 50}; 0x643219 is that colour halved, the shadow
    // blended over it. The button probes check its top-left bevel edge, face and bottom-right
    // edge.
    const Probe probes[] = {
        {left + 5, top + 5, 0xC86432},
        {left + 12, top + 12, 0xFFFFFF},
        {left + 499, top + 187, 0xFFFFFF},
        {left + 13, top + 13, 0x505050},
        {left + 498, top + 186, 0x505050},
        {left + 300, top + 100, 0x505050},
        {left + 500, top + 30, 0x643219},
        {left + 30, top + 190, 0x643219},
        {left + 505, top + 15, 0xC86432},
        {left + 15, top + 195, 0xC86432},
        {280, 305, 0xFFFFFF},
        {281, 306, 0xD4D4D4},
        {280 + 226, 305 + 22, 0x000000},
    };
    for (const Probe& p : probes) {
        const uint32_t got = Pixel(p.x, p.y);
        // Each of the blue, green and red bytes may differ by one, which allows for rounding in
        // blending.
        for (int shift : {0, 8, 16}) {
            EXPECT_LE(std::abs(int((got >> shift) & 0xFF) - int((p.rgb >> shift) & 0xFF)), 1)
                << p.x << "," << p.y << " got " << std::hex << got;
        }
    }
}

// The relative luminance of a colour, as readability guidelines weigh it.
double Luminance(uint32_t rgb) {
    // Converts a 0..255 channel to linear light: a straight slope below the small threshold, a 2.4
    // power curve above it.
    const auto channel = [rgb](int shift) {
        const double c = double((rgb >> shift) & 0xFF) / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(16) + 0.7152 * channel(8) + 0.0722 * channel(0);
}

// The labels of the default buttons read on their grey face, with the pointer away and
// over them: their strongest pixel stands out from the face at least 4.5 to 1, as text
// must to be read with ease.
TEST_F(DialogTest, DefaultButtonLabelsReadOnTheirFace) {
    auto dialog = Make(DialogButtons::YesNo);
    const Rect button = dialog->firstButton->GetBounds();
    for (const bool hovered : {false, true}) {
        manager.MouseMoved(hovered ? button.x + 5 : 0, hovered ? button.y + 5 : 0);
        manager.PaintScreen();
        // (3, 3) lies just inside the two-pixel bevel and away from the label, so it samples the
        // plain face.
        const double face = Luminance(Pixel(button.x + 3, button.y + 3));
        // A ratio of 1 means no contrast; the scan keeps the largest ratio found.
        double contrast = 1;
        // Inside the two-pixel bevel.
        for (int py = button.y + 2; py < button.y + button.height - 2; ++py) {
            for (int px = button.x + 2; px < button.x + button.width - 2; ++px) {
                const double label = Luminance(Pixel(px, py));
                // The ratio is always lighter over darker, with 0.05 added to each, so the order
                // of face and label does not matter.
                contrast = std::max(contrast, (std::max(face, label) + 0.05) /
                                                  (std::min(face, label) + 0.05));
            }
        }
        EXPECT_GE(contrast, 4.5) << (hovered ? "hovered" : "not hovered");
    }
}

// Counts only exact white and yellow pixels inside the 24-pixel margins, so anti-aliased edges do
// not count; more than 20 of each shows both colours were drawn.
TEST_F(DialogTest, TitleBodyAndFooterAreWrittenInTheirColours) {
    auto dialog = std::make_unique<Dialog>(1, false, "Title", "Some body text", "Footer",
                                           DialogButtons::None, &log);
    // The height is measured first so the dialog is tall enough for all three texts.
    const int height = dialog->MeasureHeight(512);
    dialog->Resize(0, 0, 512, height);
    manager.AddChild(dialog.get());
    manager.PaintScreen();
    int white = 0;
    int yellow = 0;
    for (int py = 24; py < height - 24; ++py) {
        for (int px = 26; px < 486; ++px) {
            const uint32_t p = Pixel(px, py);
            white += p == 0xFFFFFF;
            yellow += p == 0xFFFF00;
        }
    }
    EXPECT_GT(white, 20);
    EXPECT_GT(yellow, 20);
}

TEST(DialogAwait, ReturnsTheClickedButtonAndClosesTheDialog) {
    test::TestApp app;
    Dialog* dialog = app.ShowDialog(3, true, "Quit?", "", "", DialogButtons::YesNo);
    // Stands in for a click by calling the first button's listener from inside the wait loop.
    app.onUpdate = [&] { dialog->firstButton->listener->Clicked(Dialog::kYesButton); };
    EXPECT_EQ(dialog->AwaitButton(true), Dialog::kYesButton);
    EXPECT_EQ(app.CountDialogs(), 0);
}

TEST(DialogAwait, ADialogClosedFromInsideTheLoopEndsTheWait) {
    test::TestApp app;
    Dialog* dialog = app.ShowDialog(3, true, "", "", "", DialogButtons::YesNo);
    // Closed and deleted at the depth of the nested step, while AwaitButton still waits.
    app.onUpdate = [&] { app.CloseDialog(3); };
    EXPECT_EQ(dialog->AwaitButton(false), 0);
    EXPECT_EQ(app.CountDialogs(), 0);
}

} // namespace
} // namespace Quilo
