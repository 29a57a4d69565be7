#include "framework/Dialog.h"

#include <algorithm>

namespace Quilo {
namespace {

// Layout of the plain dialog: a header row, one row per body line, a footer row and a
// button row, each kRowHeight high, inside a kBorder frame.
constexpr int kRowHeight = 24;
constexpr int kBorder = 16;

int CountLines(const std::string& text) {
    if (text.empty()) return 0;
    return 1 + int(std::count(text.begin(), text.end(), '\n'));
}

} // namespace

Dialog::Dialog(int id, bool modal, std::string header, std::string lines, std::string footer,
               DialogButtons buttons, DialogListener* listener)
    : id_(id), modal_(modal), header_(std::move(header)), lines_(std::move(lines)),
      footer_(std::move(footer)), buttons_(buttons), listener_(listener) {}

int Dialog::GetPreferredHeight(int forWidth) const {
    (void)forWidth; // rows do not wrap in the plain dialog
    const int rows = CountLines(header_) + CountLines(lines_) + CountLines(footer_) +
                     (buttons_ == DialogButtons::None ? 0 : 1);
    return 2 * kBorder + rows * kRowHeight;
}

void Dialog::ButtonPressed(int buttonId) {
    if (listener_) listener_->DialogButtonPress(id_, buttonId);
}

void Dialog::ButtonReleased(int buttonId) {
    if (listener_) listener_->DialogButtonDepress(id_, buttonId);
}

} // namespace Quilo
