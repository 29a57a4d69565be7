// Dialog: a movable message box with a header, word-wrapped body lines, a footer and up
// to two DialogButtons (YES/NO, OK/CANCEL, or the footer as the only button). It reports
// its buttons to a DialogListener (borrowed; the running application by default) by
// dialog id with button ids 1000 (YES/OK) and 1001 (NO/CANCEL), and can hold its caller
// in the main loop until a button has been clicked (AwaitButton).
//
// The dialog owns its buttons; they live in the same WidgetManager as the dialog, as its
// siblings just in front of it, so that a modal dialog leaves its own buttons usable. The
// application's registry (ZurerEzaBase::AttachDialog and friends) usually owns the dialog.
// Fonts are private copies, made from system fonts on first need. Dragging the dialog
// keeps it inside the manager's area, at most 8 pixels beyond each edge.
//
// Colours: 0 header, 1 body, 2 footer, 3 button label, 4 button label hovered,
// 5 background, 6 outline.
#pragma once

#include "framework/dialogs/DialogButton.h"
#include "framework/dialogs/DialogListener.h"
#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/Widget.h"

#include <climits>
#include <memory>
#include <string>

namespace Quilo {

class Font;

// The buttons a dialog has: none, YES and NO, OK and CANCEL, or the footer text as its
// one button (the footer is drawn as text with the other sets).
enum class DialogButtons { None = 0, YesNo = 1, OkCancel = 2, Footer = 3 };

class Dialog : public Widget, public ButtonListener {
  public:
    static constexpr int kYesButton = 1000; // also OK, and the footer button
    static constexpr int kNoButton = 1001;  // also CANCEL
    static constexpr int kNoResult = INT_MAX; // `result` while no button was clicked

    // A dialog reporting as `id`; `lines` is the body, word-wrapped ("\n" breaks a line).
    // `owner` null: the running application (gApp).
    Dialog(int id, bool isModal, std::string header, std::string lines, std::string footerText,
           DialogButtons buttons, DialogListener* owner = nullptr);
    ~Dialog() override;

    // The given font is copied (to both buttons for the button font).
    virtual void UseButtonFont(const Font& newFont);
    virtual void UseTitleFont(const Font& newFont);
    virtual void UseBodyFont(const Font& newFont);

    // Height the dialog needs at `forWidth`, with its current fonts and insets.
    virtual int MeasureHeight(int forWidth);
    // Runs single steps of the main loop until a button is clicked, the dialog leaves its
    // manager or the loop ends; then, with `close`, closes the dialog by its id. Returns
    // the button id (kNoResult when none was clicked; 0 when the dialog was closed).
    // The dialog may be deleted by the time this returns.
    virtual int AwaitButton(bool close);

    void Draw(Graphics& g) override;
    void Resize(const Rect& rect) override;
    using Widget::Resize;
    void SetColor(int index, const Color& color) override;
    void OrderChanged() override;
    void Attached(WidgetManager* newManager) override;
    void Detached(WidgetManager* oldManager) override;
    void MousePressed(int px, int py, int button, int clickCount) override;
    void MouseReleased(int px, int py, int button, int clickCount) override;
    using Widget::MousePressed;
    using Widget::MouseReleased;
    void MouseDragged(int px, int py) override;

    // ButtonListener: the dialog's own buttons, reported on to the owner.
    void PressStarted(int buttonId) override;
    void Clicked(int buttonId) override;
    using ButtonListener::PressStarted;

    DialogListener* owner;       // hears the buttons (borrowed)
    Image* frameImage = nullptr; // nine-slice background; none: drawn by code
    std::unique_ptr<DialogButton> firstButton;  // YES or OK (or the footer button); may be null
    std::unique_ptr<DialogButton> secondButton; // NO or CANCEL; may be null
    std::string title;                          // the header line
    std::string footer;              // drawn under the body (or the label of the Footer button)
    std::string body;                // the body text, word-wrapped
    DialogButtons buttonSet;         // which buttons the dialog has
    std::unique_ptr<Font> titleFont; // owned copies; made from system fonts when unset
    std::unique_ptr<Font> bodyFont;  // see titleFont
    int bodyAlign = 0; // justification of the body lines (0 centred, 1 right, -1 left)
    int lineSpacingExtra = 0;           // pixels added between body lines
    int buttonRowHeight = 24;           // pixels
    Insets boxMargins;                  // between the widget's edge and the drawn box
    Insets textMargins{24, 24, 24, 24}; // between the box and the text
    int titleGap = 10;                  // pixels between the header and the body
    bool dragging = false;              // the dialog is being dragged by the mouse
    int dragX = 0;                      // the drag's grip, in dialog coordinates
    int dragY = 0;                      // see dragX
    int dialogId;                       // reported to the owner
    bool modal;                         // takes the input from everything beneath
    int result = kNoResult;             // the button clicked (kYesButton, kNoButton)
    int buttonGap = 8;                  // pixels between the two buttons
    int buttonSideMargin = 0;           // pixels between the buttons and the box's sides

  private:
    // Outlives the dialog so that AwaitButton notices a deletion from inside the loop.
    struct Outcome {
        bool alive = true;
        int result = kNoResult;
    };

    void EnsureFonts();
    void KeepButtonsInFront();
    int TextWidth(int forWidth) const;

    std::shared_ptr<Outcome> outcome_ = std::make_shared<Outcome>();
};

} // namespace Quilo
