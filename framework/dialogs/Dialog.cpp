/*
 * Implements Dialog on top of Widget. The constructor creates the buttons chosen by buttonSet,
 * with the dialog as their listener. MeasureHeight and Draw stack the header, body and footer in
 * the same order. Resize lays the buttons along the bottom in manager coordinates, because they
 * are siblings of the dialog rather than children. Button clicks set `result`, which AwaitButton
 * polls while it steps the main loop, and the destructor hands the final result on through the
 * shared Outcome.
 */
#include "framework/dialogs/Dialog.h"

#include "framework/app/ZurerEzaBase.h"
#include "framework/widgets/WidgetManager.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "graphics/SysFont.h"

#include <algorithm>

namespace Quilo {
namespace {

// How far a dragged dialog may stick out of the manager's area on each side.
constexpr int kDragOverhang = 8;
// Space above the footer and around the button row.
constexpr int kRowGap = 8;

// v limited to lo..hi; lo wins when the range is empty (a dialog larger than the area).
constexpr int Limit(int v, int lo, int hi) {
    // Example: an area 300 wide and a dialog 320 wide give lo -8 and hi 300 - 320 + 8 = -12; v 50
    // gives min(50, -12) = -12, then max(-8, -12) = -8.
    return std::max(lo, std::min(v, hi));
}

} // namespace

// A null listener falls back to gApp, which may itself be null, so every call to the owner is
// guarded.
Dialog::Dialog(int id, bool isModal, std::string header, std::string lines, std::string footerText,
               DialogButtons buttons, DialogListener* dialogOwner)
    : owner(dialogOwner ? dialogOwner : gApp), title(std::move(header)),
      footer(std::move(footerText)), body(std::move(lines)), buttonSet(buttons), dialogId(id),
      modal(isModal) {
    translucent = true;
    seeThrough = true;
    priority = 1;
    colours = {{255, 255, 255, 255},
               {255, 255, 0, 255},
               {255, 255, 255, 255},
               DialogButton::kLabelColour,
               DialogButton::kHoverLabelColour,
               {80, 80, 80, 255},
               {255, 255, 255, 255}};

    const auto label = [](const char* key, const char* fallback) {
        return gApp ? gApp->GetString(key, fallback) : std::string(fallback);
    };
    // Every set except None creates firstButton with kYesButton; only the two-button sets add
    // secondButton, and Resize picks its layout from that.
    switch (buttonSet) {
    case DialogButtons::YesNo:
        firstButton = std::make_unique<DialogButton>(kYesButton, this);
        firstButton->label = "YES";
        secondButton = std::make_unique<DialogButton>(kNoButton, this);
        secondButton->label = "NO";
        break;
    case DialogButtons::OkCancel:
        firstButton = std::make_unique<DialogButton>(kYesButton, this);
        firstButton->label = label("DIALOG_BUTTON_OK", "OK");
        secondButton = std::make_unique<DialogButton>(kNoButton, this);
        secondButton->label = label("DIALOG_BUTTON_CANCEL", "CANCEL");
        break;
    case DialogButtons::Footer:
        firstButton = std::make_unique<DialogButton>(kYesButton, this);
        firstButton->label = footer;
        break;
    case DialogButtons::None:
        break;
    }
}

Dialog::~Dialog() {
    // The shared Outcome outlives this object, so marking it dead and copying `result` lets an
    // AwaitButton still on the stack return the clicked button after the dialog is gone.
    outcome_->alive = false;
    outcome_->result = result;
    // Leave the tree while still a Dialog, so that the buttons leave the manager too.
    if (parent) parent->RemoveChild(this);
}

void Dialog::UseButtonFont(const Font& newFont) {
    if (firstButton) firstButton->SetFont(newFont);
    if (secondButton) secondButton->SetFont(newFont);
}

void Dialog::UseTitleFont(const Font& newFont) {
    titleFont = newFont.Duplicate();
    Invalidate();
}

void Dialog::UseBodyFont(const Font& newFont) {
    bodyFont = newFont.Duplicate();
    Invalidate();
}

void Dialog::EnsureFonts() {
    if (!titleFont) titleFont = std::make_unique<SysFont>("Arial Unicode MS", 14, 0);
    if (!bodyFont) bodyFont = std::make_unique<SysFont>("Arial Unicode MS", 12, 0);
}

int Dialog::TextWidth(int forWidth) const {
    return forWidth - boxMargins.left - boxMargins.right - textMargins.left - textMargins.right - 4;
}

// Adds only the parts that are present, in the order Draw writes them: titleGap after the header,
// kRowGap before the footer text and before the button row, and kRowGap again under the buttons.
int Dialog::MeasureHeight(int forWidth) {
    EnsureFonts();
    int total = boxMargins.top + boxMargins.bottom + textMargins.top + textMargins.bottom;
    bool somethingAbove = false;
    if (!title.empty()) {
        total += titleFont->GetHeight() - titleFont->GetAscentPadding();
        somethingAbove = true;
    }
    if (!body.empty()) {
        if (somethingAbove) total += titleGap;
        Graphics measuring;
        measuring.SetFont(bodyFont.get());
        total += GetWordWrappedHeight(measuring, TextWidth(forWidth), body,
                                      bodyFont->GetLineSpacing() + lineSpacingExtra);
        somethingAbove = true;
    }
    if (!footer.empty() && buttonSet != DialogButtons::Footer) {
        if (somethingAbove) total += kRowGap;
        total += titleFont->GetLineSpacing();
        somethingAbove = true;
    }
    if (firstButton) {
        if (somethingAbove) total += kRowGap;
        total += buttonRowHeight + kRowGap;
    }
    return total;
}

void Dialog::Draw(Graphics& g) {
    EnsureFonts();
    const Rect box{boxMargins.left, boxMargins.top, width - boxMargins.left - boxMargins.right,
                   height - boxMargins.top - boxMargins.bottom};
    // Without a frame image the box is an outline inset 12 pixels, a fill one pixel inside it, and
    // half-transparent black strips along its right and bottom edges.
    if (frameImage) {
        g.DrawImageNineSlice(box, *frameImage);
    } else {
        g.SetColor(GetColor(6));
        g.DrawRect(box.x + 12, box.y + 12, box.width - 25, box.height - 25);
        g.SetColor(GetColor(5));
        g.FillRect(box.x + 13, box.y + 13, box.width - 26, box.height - 26);
        g.SetColor({0, 0, 0, 128});
        g.FillRect(box.x + box.width - 12, box.y + 24, 12, box.height - 36);
        g.FillRect(box.x + 24, box.y + box.height - 12, box.width - 24, 12);
    }

    int textY = textMargins.top + boxMargins.top;
    if (!title.empty()) {
        g.SetFont(titleFont.get());
        g.SetColor(GetColor(0));
        WriteCentred(g, textY + titleFont->GetAscent() - titleFont->GetAscentPadding(), title);
        textY += titleFont->GetHeight() + titleGap;
    }
    if (!body.empty()) {
        g.SetFont(bodyFont.get());
        g.SetColor(GetColor(1));
        const Rect lines{boxMargins.left + textMargins.left + 2, textY, TextWidth(width), 0};
        textY += WriteWordWrapped(g, lines, body, bodyFont->GetLineSpacing() + lineSpacingExtra,
                                  bodyAlign);
    }
    if (!footer.empty() && buttonSet != DialogButtons::Footer) {
        g.SetFont(titleFont.get());
        g.SetColor(GetColor(2));
        WriteCentred(g, textY + kRowGap + titleFont->GetLineSpacing(), footer);
    }
}

void Dialog::Resize(const Rect& rect) {
    Widget::Resize(rect);
    // Positions include the dialog's x and y because the buttons sit in the manager beside the
    // dialog; the row ends at the bottom text and box margins.
    const int rowY = y + height - textMargins.bottom - boxMargins.bottom - buttonRowHeight;
    const int left = x + boxMargins.left + textMargins.left;
    const int insets = boxMargins.left + boxMargins.right + textMargins.left + textMargins.right;
    if (firstButton && secondButton) {
        // Two buttons share the inner width: width 300, insets 48, side margin 0 and gap 8 give
        // (300 - 48 - 8) / 2 = 122 each, and the second starts 130 pixels right of the first; an
        // odd pixel is dropped.
        const int buttonWidth = (width - 2 * buttonSideMargin - insets - buttonGap) / 2;
        firstButton->Resize(left + buttonSideMargin, rowY, buttonWidth, buttonRowHeight);
        secondButton->Resize(left + buttonSideMargin + buttonWidth + buttonGap, rowY, buttonWidth,
                             buttonRowHeight);
    } else if (firstButton) {
        firstButton->Resize(left, rowY, width - insets, buttonRowHeight);
    }
}

void Dialog::SetColor(int index, const Color& color) {
    Widget::SetColor(index, color);
    for (DialogButton* button : {firstButton.get(), secondButton.get()}) {
        if (!button) continue;
        // Dialog colours 3 and 4 are the button label colours, passed on to each button's slots 0
        // and 1.
        if (index == 3) button->SetColor(0, color);
        if (index == 4) button->SetColor(1, color);
    }
}

void Dialog::KeepButtonsInFront() {
    if (!manager) return;
    // Second first, so that the order ends up dialog, first, second.
    for (DialogButton* button : {secondButton.get(), firstButton.get()}) {
        if (button) manager->MoveInFrontOf(button, this);
    }
}

void Dialog::OrderChanged() {
    KeepButtonsInFront();
}

void Dialog::Attached(WidgetManager* newManager) {
    Widget::Attached(newManager);
    if (!newManager) return;
    for (DialogButton* button : {firstButton.get(), secondButton.get()}) {
        if (button) newManager->AddChild(button);
    }
    KeepButtonsInFront();
}

void Dialog::Detached(WidgetManager* oldManager) {
    Widget::Detached(oldManager);
    if (!oldManager) return;
    for (DialogButton* button : {firstButton.get(), secondButton.get()}) {
        if (button) oldManager->RemoveChild(button);
    }
}

void Dialog::MousePressed(int px, int py, int, int clickCount) {
    if (clickCount != 1) return;
    if (gApp) gApp->SetCursor(2);
    dragging = true;
    dragX = px;
    dragY = py;
}

void Dialog::MouseDragged(int px, int py) {
    if (!dragging || !manager) return;
    // Example: a dialog at x 100, 200 wide, in a manager 300 wide may reach at most x 300 - 200 +
    // 8 = 108. A grip at 50 with the pointer at 70 wants 120 and gets 108. The grip then moves to
    // 50 + 120 - 108 = 62, and it is itself kept 8 pixels inside the dialog's edges.
    const int wantedX = x + px - dragX;
    const int wantedY = y + py - dragY;
    const int newX = Limit(wantedX, -kDragOverhang, manager->width - width + kDragOverhang);
    const int newY = Limit(wantedY, -kDragOverhang, manager->height - height + kDragOverhang);
    // Where the dialog was held back, the pointer slides over it.
    dragX = Limit(dragX + wantedX - newX, kDragOverhang, width - kDragOverhang - 1);
    dragY = Limit(dragY + wantedY - newY, kDragOverhang, height - kDragOverhang - 1);
    MoveTo(newX, newY);
}

void Dialog::MouseReleased(int, int, int, int) {
    dragging = false;
    if (gApp) gApp->SetCursor(0);
}

void Dialog::PressStarted(int buttonId) {
    if (buttonId != kYesButton && buttonId != kNoButton) return;
    if (owner) owner->DialogPressStarted(dialogId, buttonId);
}

void Dialog::Clicked(int buttonId) {
    if (buttonId != kYesButton && buttonId != kNoButton) return;
    // `result` is set before the owner hears of the click, so an owner that deletes the dialog in
    // DialogClicked still leaves the destructor a result to pass on.
    result = buttonId;
    if (owner) owner->DialogClicked(dialogId, buttonId);
}

int Dialog::AwaitButton(bool close) {
    // The Outcome pointer, id and application are copied before the loop, because a loop step may
    // delete the dialog; `outcome->alive` is tested first, so no member is read after that.
    const std::shared_ptr<Outcome> outcome = outcome_;
    const int id = dialogId;
    ZurerEzaBase* app = gApp;
    bool updated = false;
    while (app && outcome->alive && manager && result == kNoResult && app->LoopStep(updated)) {
    }
    const int answer = outcome->alive ? result : outcome->result;
    // Closes by id rather than through `this`, which may already be deleted.
    if (close && app) app->CloseDialog(id);
    return answer;
}

} // namespace Quilo
