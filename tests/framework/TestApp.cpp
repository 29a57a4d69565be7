/*
 * Builds the headless app around an 8x8 screen image and one LogWidget, which adds 'U' to events
 * on each update and 'D' on each draw, and invalidates itself on every update so that it is drawn
 * again.
 */
#include "TestApp.h"

#include <thread>

namespace Quilo::test {

class TestApp::LogWidget : public Widget {
  public:
    explicit LogWidget(TestApp& owner) : app(owner) { Resize(0, 0, 8, 8); }
    void Update() override {
        Widget::Update();
        app.events += 'U';
        Invalidate();
        if (app.onUpdate) app.onUpdate();
    }
    void Draw(Graphics&) override { app.events += 'D'; }
    TestApp& app;
};

// FakeClockHolder is the first base, so it is built before ZurerEzaBase and its clock exists when
// passed here.
TestApp::TestApp() : ZurerEzaBase(clock), widget_(std::make_unique<LogWidget>(*this)) {
    width = 8;
    height = 8;
    screen.Create(8, 8);
    GetWidgetManager().SetPointerMapping({0, 0, 8, 8}, {0, 0, 8, 8});
    GetWidgetManager().SetScreenImage(&screen);
    GetWidgetManager().AddChild(widget_.get());
    DropUpdateBacklog();
}

TestApp::~TestApp() {
    widget_.reset();
}

void TestApp::FinishLoading() {
    StartLoadingThread();
    while (!LoadingFinished())
        std::this_thread::yield();
    // The events from loading's final update are cleared, so a test's checks start from an empty
    // log.
    TryUpdate();
    events.clear();
}

} // namespace Quilo::test
