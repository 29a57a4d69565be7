// TestApp: a headless application on a fake clock, with a small screen image so that
// draws happen, and one full-screen widget that logs "U" for each update and "D" for
// each draw into `events`.
#pragma once

#include "framework/app/ZurerEzaBase.h"
#include "graphics/MemoryImage.h"

#include "../support/FakeClockHolder.h"

#include <functional>
#include <string>

namespace Quilo::test {

class TestApp : public testing::FakeClockHolder, public ZurerEzaBase {
  public:
    TestApp();
    ~TestApp() override;

    using ZurerEzaBase::StartDemoRecording;
    using ZurerEzaBase::StartLoadingThread;
    // Starts the (empty) loading thread and waits until the loop has handled its end.
    void FinishLoading();

    MemoryImage screen;
    std::string events;
    // Runs inside every update of the logging widget.
    std::function<void()> onUpdate;

  private:
    class LogWidget;
    std::unique_ptr<LogWidget> widget_;
};

} // namespace Quilo::test
