// DemoCommand: one event of a demo's command stream, as the recorder writes it and the
// player reads it back. On the stream every command starts with a 4-bit update delta (a
// longer gap is bridged by no-ops of delta 15), a form bit (1 short, 0 long) and the id
// (1 bit short, 5 bits long), followed by its arguments:
//   short 0 mouse moved by (dx, dy), 6 bits signed each; short 1 button down/up (1 bit)
//   with click code (3 bits signed); long 0 mouse at (x, y), 12 bits each; long 1 active
//   (1 bit); long 2 minimized (byte); long 3/4 key down/up (8 bits); long 5 character
//   (wide bit, 8 or 16 bits); long 6 close; 7 mouse entered; 8 mouse left; 9 loading
//   finished; long 11 settings read (ok bit; type, size: 32 bits each, then the bytes);
//   long 12 settings write (ok bit); long 21 wheel steps (8 bits signed); long 23 display
//   initialised (windowed byte, refresh-rate byte); long 31 no-op.
#pragma once

#include <cstdint>
#include <vector>

namespace Quilo {

enum class DemoCommandId : uint8_t {
    // Short form.
    MouseDelta = 0,
    MouseButton = 1,
    // Long form.
    MouseAt = 0,
    Activate = 1,
    Minimize = 2,
    KeyDown = 3,
    KeyUp = 4,
    Char = 5,
    Close = 6,
    MouseEnter = 7,
    MouseLeave = 8,
    LoadingFinished = 9,
    SettingsRead = 11,
    SettingsWrite = 12,
    Wheel = 21,
    DisplayInit = 23,
    NoOp = 31,
};

inline constexpr int kDemoDeltaBits = 4;
inline constexpr int kDemoMaxDelta = 15;
inline constexpr int kDemoShortIdBits = 1;
inline constexpr int kDemoLongIdBits = 5;
inline constexpr int kDemoDeltaArgBits = 6;
// A short mouse move carries deltas below this in absolute value.
inline constexpr int kDemoShortMoveLimit = 32;
inline constexpr int kDemoCoordinateBits = 12;

struct DemoCommand {
    int updateCount = 0;
    bool shortForm = false;
    DemoCommandId id = DemoCommandId::NoOp;
    // By id: (dx, dy), (down, code), (x, y), (active), (minimized), (key), (character),
    // (wheel steps), (windowed, refresh rate); unused ones stay 0.
    int32_t first = 0;
    int32_t second = 0;
    // Settings read and write.
    bool ok = false;
    uint32_t valueType = 0;
    std::vector<uint8_t> bytes;

    bool Is(bool isShort, DemoCommandId which) const { return shortForm == isShort && id == which; }
};

} // namespace Quilo
