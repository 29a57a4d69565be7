// RecordingWidget: a test widget that writes every call it receives into a shared log as
// one short line ("name:event x,y"), so tests can compare what reached which widget.
#pragma once

#include "framework/widgets/Widget.h"

#include <functional>
#include <string>
#include <vector>

namespace Quilo::test {

class RecordingWidget : public Widget {
  public:
    RecordingWidget(std::string widgetName, std::vector<std::string>& sharedLog, Rect bounds)
        : name(std::move(widgetName)), log(sharedLog) {
        x = bounds.x;
        y = bounds.y;
        width = bounds.width;
        height = bounds.height;
    }

    void Update() override;
    void MouseMoved(int px, int py) override;
    void MousePressed(int px, int py, int clickCode) override;
    void MouseReleased(int px, int py, int clickCode) override;
    void MouseDragged(int px, int py) override;
    void PointerEntered() override;
    void PointerLeft() override;
    void KeyPressed(int key) override;
    void KeyReleased(int key) override;
    void CharTyped(char ch) override;
    void WheelTurned(int delta) override;
    void FocusGained() override;
    void FocusLost() override;

    std::string name;
    std::vector<std::string>& log;
    // Runs inside Update (after logging), for tests that change the tree mid-walk.
    std::function<void()> onUpdate;
};

} // namespace Quilo::test
