#include "framework/demo/DemoDialogs.h"

#include "framework/demo/DemoFile.h"
#include "framework/widgets/WidgetManager.h"
#include "graphics/Font.h"
#include "graphics/FontText.h"
#include "platform/VirtualKeys.h"

#include <algorithm>
#include <cstdio>

namespace Quilo {
namespace {

constexpr int64_t kMaxJumpSeconds = 365LL * 24 * 3600;
constexpr int kFieldHeight = 22;
constexpr int kRowHeight = 22;
constexpr int kRowGap = 4;
// Between a row's edge and its label.
constexpr int kRowLabelInset = 4;
// Between the last row (or the field) and the Ok/Cancel row.
constexpr int kButtonRowGap = 12;
// Button labels: the buttons' faces are light grey, where the dialogs' usual white
// labels could not be read; dark blue while the pointer is over one.
constexpr Color kLabelColour{0, 0, 0, 255};
constexpr Color kHoverLabelColour{0, 40, 150, 255};

void UseReadableLabels(DialogButton& button) {
    button.SetColor(0, kLabelColour);
    button.SetColor(1, kHoverLabelColour);
}

// A row of the Marker List: its label is the marker's text cut to the row's width, made
// again whenever the width or the font changes, so that only what a row shows is ever
// measured or drawn.
class MarkerRowButton : public DialogButton {
  public:
    MarkerRowButton(int rowId, ButtonListener* rowListener, MarkerRowText text)
        : DialogButton(rowId, rowListener), text_(std::move(text)) {
        label = text_.name + text_.time;
    }

    void Resize(const Rect& rect) override {
        DialogButton::Resize(rect);
        FitLabel();
    }
    using Widget::Resize;

    void Draw(Graphics& g) override {
        if (font.get() != fittedFont_ || width != fittedWidth_) FitLabel();
        DialogButton::Draw(g);
    }

  private:
    void FitLabel() {
        // The face and size ButtonWidget draws its labels in when none was given.
        EnsureFont(10, 0);
        if (!font) return;
        label = Quilo::FitLabel(*font, text_.name, text_.time, width - 2 * kRowLabelInset);
        fittedFont_ = font.get();
        fittedWidth_ = width;
    }

    MarkerRowText text_;
    const Font* fittedFont_ = nullptr;
    int fittedWidth_ = -1;
};

} // namespace

int64_t ParseJumpTime(const std::string& text) {
    int64_t seconds = 0;
    size_t at = 0;
    while (true) {
        int64_t field = 0;
        while (at < text.size() && text[at] == ' ')
            ++at;
        for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
            field = std::min(field * 10 + (text[at] - '0'), kMaxJumpSeconds);
        seconds = std::min(seconds * 60 + field, kMaxJumpSeconds);
        at = text.find(':', at);
        if (at == std::string::npos) return seconds;
        ++at;
    }
}

int JumpTargetForTime(int demoLength, int64_t seconds, int frameTimeMs) {
    const int64_t back = (seconds + 1) * 1000 / std::max(frameTimeMs, 1);
    return int(std::max<int64_t>(int64_t(demoLength) - back, INT32_MIN));
}

MarkerRowText MarkerRow(const DemoMarker& marker, int demoLength, int frameTimeMs) {
    const int64_t ms = std::max<int64_t>(int64_t(demoLength) - marker.updateCount, 0) * frameTimeMs;
    const int64_t seconds = ms / 1000;
    char time[48];
    std::snprintf(time, sizeof time, " (%02d:%02d:%02d)", int(seconds / 3600),
                  int(seconds / 60 % 60), int(seconds % 60));
    return {marker.name, time};
}

std::string MarkerLine(const DemoMarker& marker, int demoLength, int frameTimeMs) {
    MarkerRowText row = MarkerRow(marker, demoLength, frameTimeMs);
    return row.name + row.time;
}

std::string FitLabel(Font& font, const std::string& text, const std::string& tail, int maxWidth) {
    constexpr const char* kCut = "...";
    const int room = maxWidth - font.StringWidth(tail);
    const int cutWidth = font.StringWidth(kCut);
    // Character by character, so that a long text is measured only as far as it can show.
    size_t at = 0;
    size_t cutAt = 0; // the end of the longest start that fits with kCut after it
    int used = 0;
    for (int characters = 0; at < text.size(); ++characters) {
        size_t next = at;
        NextCodePoint(text, next);
        used += font.StringWidth(text.substr(at, next - at));
        if (used > room || characters >= std::max(maxWidth, 0)) break;
        if (used + cutWidth <= room) cutAt = next;
        at = next;
    }
    if (at == text.size()) return text + tail;
    // Kerning between the characters can make the whole a little wider than their sum.
    std::string label = text.substr(0, cutAt) + kCut + tail;
    while (cutAt > 0 && font.StringWidth(label) > maxWidth) {
        do {
            --cutAt;
        } while (cutAt > 0 && (uint8_t(text[cutAt]) & 0xC0) == 0x80);
        label = text.substr(0, cutAt) + kCut + tail;
    }
    return label;
}

DemoDialog::DemoDialog(int id, std::string header, std::string lines, std::string footerText,
                       DialogButtons buttons)
    : Dialog(id, true, std::move(header), std::move(lines), std::move(footerText), buttons) {
    SetColor(3, kLabelColour);
    SetColor(4, kHoverLabelColour);
}

DemoDialog::~DemoDialog() {
    // The widgets in front were members of the derived dialog: gone, and out of the tree
    // by themselves.
    inFront.clear();
    if (parent) parent->RemoveChild(this);
}

void DemoDialog::Attached(WidgetManager* newManager) {
    Dialog::Attached(newManager);
    if (!newManager) return;
    for (Widget* widget : inFront) {
        newManager->AddChild(widget);
        newManager->MoveInFrontOf(widget, this);
    }
}

void DemoDialog::Detached(WidgetManager* oldManager) {
    Dialog::Detached(oldManager);
    if (!oldManager) return;
    for (Widget* widget : inFront)
        oldManager->RemoveChild(widget);
}

void DemoDialog::OrderChanged() {
    Dialog::OrderChanged();
    if (!manager) return;
    for (Widget* widget : inFront)
        manager->MoveInFrontOf(widget, this);
}

JumpToTimeDialog::JumpToTimeDialog(const std::string& text, std::function<void(bool ok)> done)
    : DemoDialog(kJumpToTimeDialogId, "Jump To Time", "Time before the end of the demo (h:m:s)", "",
                 DialogButtons::OkCancel),
      field(0, this), done_(std::move(done)) {
    firstButton->label = "Ok";
    secondButton->label = "Cancel";
    field.SetText(text);
    field.SelectAll();
    inFront.push_back(&field);
}

int JumpToTimeDialog::MeasureHeight(int forWidth) {
    return Dialog::MeasureHeight(forWidth) + kFieldHeight + kButtonRowGap;
}

void JumpToTimeDialog::Resize(const Rect& rect) {
    Dialog::Resize(rect);
    const int left = x + boxMargins.left + textMargins.left;
    const int right = x + width - boxMargins.right - textMargins.right;
    const int fieldY = y + height - textMargins.bottom - boxMargins.bottom - buttonRowHeight -
                       kButtonRowGap - kFieldHeight;
    field.Resize(left, fieldY, right - left, kFieldHeight);
}

void JumpToTimeDialog::Clicked(int buttonId) {
    if (buttonId != kYesButton && buttonId != kNoButton) return;
    result = buttonId;
    done_(buttonId == kYesButton);
}

void JumpToTimeDialog::TextEntered(int) {
    Clicked(kYesButton);
}

void JumpToTimeDialog::TextCancelled(int) {
    Clicked(kNoButton);
}

MarkerListDialog::MarkerListDialog(const std::vector<MarkerRowText>& lines,
                                   std::function<void(std::optional<size_t> chosen)> done)
    : DemoDialog(kMarkerListDialogId, "Marker List", lines.empty() ? "No markers lie ahead." : "",
                 "Cancel", DialogButtons::Footer),
      done_(std::move(done)) {
    for (size_t i = 0; i < lines.size(); ++i) {
        rows.push_back(std::make_unique<MarkerRowButton>(int(i), this, lines[i]));
        UseReadableLabels(*rows.back());
        inFront.push_back(rows.back().get());
    }
}

int MarkerListDialog::MeasureHeight(int forWidth) {
    const int listed = int(rows.size()) * (kRowHeight + kRowGap);
    return Dialog::MeasureHeight(forWidth) + listed + (rows.empty() ? 0 : kButtonRowGap);
}

void MarkerListDialog::Resize(const Rect& rect) {
    Dialog::Resize(rect);
    const int left = x + boxMargins.left + textMargins.left;
    const int right = x + width - boxMargins.right - textMargins.right;
    // The rows stand above the Cancel button.
    int rowY = y + height - textMargins.bottom - boxMargins.bottom - buttonRowHeight -
               kButtonRowGap - int(rows.size()) * (kRowHeight + kRowGap) + kRowGap;
    for (const auto& row : rows) {
        row->Resize(left, rowY, right - left, kRowHeight);
        rowY += kRowHeight + kRowGap;
    }
}

void MarkerListDialog::Clicked(int buttonId) {
    if (buttonId == kYesButton) {
        result = buttonId;
        done_(std::nullopt);
    } else if (buttonId >= 0 && size_t(buttonId) < rows.size()) {
        result = buttonId;
        done_(size_t(buttonId));
    }
}

void MarkerListDialog::KeyPressed(int key) {
    if (key == kVkEscape) {
        Clicked(kYesButton);
        return;
    }
    DemoDialog::KeyPressed(key);
}

} // namespace Quilo
