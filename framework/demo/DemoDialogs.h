// DemoDialogs: the two dialogs a demo playback offers. "Jump To Time" (key J) asks in a
// TextField for a time counted back from the end of the demo, as fields separated by ':'
// (1:30 is 90 seconds, 1:00:00 an hour); "Marker List" (key L) lists the demo's markers
// still ahead, each as a button with its distance from the end. Both are modal Dialogs
// that report the choice to a callback and leave closing to the application's registry.
// The text rules (parsing, the jump target, the marker lines) are free functions so that
// they are testable without a dialog.
#pragma once

#include "framework/dialogs/Dialog.h"
#include "framework/widgets/TextField.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quilo {

struct DemoMarker;
class Font;

inline constexpr int kJumpToTimeDialogId = 9001;
inline constexpr int kMarkerListDialogId = 9002;

// The seconds a jump time names: each ':'-separated field is the value so far x 60 plus
// the field's number (its digits after any blanks; none count as 0). Capped at a year of seconds,
// so that no text overflows.
int64_t ParseJumpTime(const std::string& text);
// The update a jump of `seconds` before the end of a demo of `demoLength` updates lands on;
// counted from the end, one second further back than the text says.
int JumpTargetForTime(int demoLength, int64_t seconds, int frameTimeMs);
// A Marker List row's text: the marker's name and " (hh:mm:ss)", the time being the
// marker's distance from the end of the demo.
struct MarkerRowText {
    std::string name;
    std::string time;
};
MarkerRowText MarkerRow(const DemoMarker& marker, int demoLength, int frameTimeMs);
// The row's text as one line, "name (hh:mm:ss)".
std::string MarkerLine(const DemoMarker& marker, int demoLength, int frameTimeMs);
// `text` followed by `tail` when that fits in `maxWidth` pixels of `font`; else the longest
// start of `text` (whole characters) that fits followed by "..." and `tail`. It measures
// `text` only as far as the width reaches (and a character a pixel at most, for faces whose
// characters have no width), so a name of any length costs what a row can show.
std::string FitLabel(Font& font, const std::string& text, const std::string& tail, int maxWidth);

// A modal dialog with widgets of its own besides its buttons (the field, the rows): they
// join and leave the manager with it and stay in front of it.
class DemoDialog : public Dialog {
  public:
    DemoDialog(int id, std::string header, std::string lines, std::string footerText,
               DialogButtons buttons);
    ~DemoDialog() override;

    void Attached(WidgetManager* newManager) override;
    void Detached(WidgetManager* oldManager) override;
    void OrderChanged() override;

  protected:
    // Borrowed: members of the derived dialog.
    std::vector<Widget*> inFront;
};

class JumpToTimeDialog : public DemoDialog, public TextFieldListener {
  public:
    // `done` gets true for Ok (or Return), false for Cancel (or Escape).
    JumpToTimeDialog(const std::string& text, std::function<void(bool ok)> done);

    int MeasureHeight(int forWidth) override;
    void Resize(const Rect& rect) override;
    using Widget::Resize;
    void Clicked(int buttonId) override;
    using Dialog::Clicked;
    void TextEntered(int id) override;
    void TextCancelled(int id) override;

    TextField field;

  private:
    std::function<void(bool ok)> done_;
};

class MarkerListDialog : public DemoDialog {
  public:
    // `lines` are the markers' texts; `done` gets the index chosen, or nothing for Cancel.
    // A row shows as much of a name as fits its width, cut with "...", and always the time.
    MarkerListDialog(const std::vector<MarkerRowText>& lines,
                     std::function<void(std::optional<size_t> chosen)> done);

    int MeasureHeight(int forWidth) override;
    void Resize(const Rect& rect) override;
    using Widget::Resize;
    void Clicked(int buttonId) override;
    using Dialog::Clicked;
    // Escape is its Cancel.
    void KeyPressed(int key) override;

    std::vector<std::unique_ptr<DialogButton>> rows;

  private:
    std::function<void(std::optional<size_t> chosen)> done_;
};

} // namespace Quilo
