/*
 * Writes each widget callback it receives into the shared log as a "name:event" line, with the
 * pointer position as "x,y" after any click code, so tests can compare what reached which widget
 * and in what order. Update, KeyPressed, FocusGained and FocusLost call Widget's own version
 * first, so the base behaviour still runs; the other callbacks only log.
 */
#include "RecordingWidget.h"

namespace Quilo::test {

void RecordingWidget::Update() {
    Widget::Update();
    log.push_back(name + ":update");
    if (onUpdate) onUpdate();
}

void RecordingWidget::MouseMoved(int px, int py) {
    log.push_back(name + ":move " + std::to_string(px) + "," + std::to_string(py));
}

// The click code comes before the point: a press with code 1 at (2,3) on widget "w" logs "w:press
// 1 2,3".
void RecordingWidget::MousePressed(int px, int py, int clickCode) {
    log.push_back(name + ":press " + std::to_string(clickCode) + " " + std::to_string(px) + "," +
                  std::to_string(py));
}

void RecordingWidget::MouseReleased(int px, int py, int clickCode) {
    log.push_back(name + ":release " + std::to_string(clickCode) + " " + std::to_string(px) + "," +
                  std::to_string(py));
}

void RecordingWidget::MouseDragged(int px, int py) {
    log.push_back(name + ":drag " + std::to_string(px) + "," + std::to_string(py));
}

void RecordingWidget::PointerEntered() {
    log.push_back(name + ":enter");
}
void RecordingWidget::PointerLeft() {
    log.push_back(name + ":leave");
}
void RecordingWidget::KeyPressed(int key) {
    Widget::KeyPressed(key);
    log.push_back(name + ":keydown " + std::to_string(key));
}
void RecordingWidget::KeyReleased(int key) {
    log.push_back(name + ":keyup " + std::to_string(key));
}
// Logs the character itself, so 'a' becomes "w:char a".
void RecordingWidget::CharTyped(char ch) {
    log.push_back(name + ":char " + std::string(1, ch));
}
void RecordingWidget::WheelTurned(int delta) {
    log.push_back(name + ":wheel " + std::to_string(delta));
}
void RecordingWidget::FocusGained() {
    Widget::FocusGained();
    log.push_back(name + ":focus");
}
void RecordingWidget::FocusLost() {
    Widget::FocusLost();
    log.push_back(name + ":blur");
}

} // namespace Quilo::test
