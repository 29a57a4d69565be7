// DemoRecorder: writes a run's events into a demo command stream (framework/demo/DemoCommand.h),
// each stamped with the update count at which it happened. It keeps the last recorded
// mouse position so that small moves take the short form. Plain data; the application
// owns it while recording and writes its stream into the demo file at the end.
#pragma once

#include "framework/demo/Buffer.h"
#include "framework/demo/DemoCommand.h"

#include <span>

namespace Quilo {

class DemoRecorder {
  public:
    // Mouse at window point (x, y): a short delta move when close to the last one, a long
    // absolute move otherwise, nothing when it did not move.
    void MouseAt(int updateCount, int x, int y);
    void MouseButton(int updateCount, bool down, int code);
    void Activate(int updateCount, bool active);
    void Minimize(int updateCount, bool minimized);
    void Key(int updateCount, bool down, int key);
    void Char(int updateCount, char ch);
    // Commands without arguments: close, mouse enter and leave, loading finished, no-op.
    void Simple(int updateCount, DemoCommandId id);
    void SettingsRead(int updateCount, bool ok, uint32_t valueType, std::span<const uint8_t> bytes);
    void SettingsWrite(int updateCount, bool ok);
    void Wheel(int updateCount, int steps);
    void DisplayInit(int updateCount, bool windowed, int refreshRate);

    const Buffer& Stream() const { return stream_; }
    int CommandCount() const { return commandCount_; }

  private:
    void Header(int updateCount, bool shortForm, DemoCommandId id);

    Buffer stream_;
    int lastCommandUpdate_ = 0;
    int commandCount_ = 0;
    int mouseX_ = 0;
    int mouseY_ = 0;
};

} // namespace Quilo
