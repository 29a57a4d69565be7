// WindowMessage: one input or window event as the application's message queue holds it,
// in the classic (message, wParam, lParam) shape so that the dispatch rules, demo files
// and tests speak one vocabulary. The window layer (platform/Window.h) produces them in
// arrival order; the application queues and dispatches them. Plain data, no ownership.
#pragma once

#include <cstdint>

namespace Quilo {

// Message numbers keep their traditional values (they are stored in demo files).
enum class MessageType : uint32_t {
    Move = 0x0003,
    Size = 0x0005,
    Paint = 0x000F,
    Close = 0x0010,
    // The window's size, place or display changed; handled at once, never queued.
    WindowPosChanged = 0x0047,
    SysColorChange = 0x0015,
    ActivateApp = 0x001C,
    DisplayChange = 0x007E,
    KeyDown = 0x0100,
    KeyUp = 0x0101,
    Char = 0x0102,
    SysKeyDown = 0x0104,
    SysKeyUp = 0x0105,
    Timer = 0x0113,
    MouseMove = 0x0200,
    LeftButtonDown = 0x0201,
    LeftButtonUp = 0x0202,
    LeftButtonDoubleClick = 0x0203,
    RightButtonDown = 0x0204,
    RightButtonUp = 0x0205,
    RightButtonDoubleClick = 0x0206,
    MiddleButtonDown = 0x0207,
    MiddleButtonUp = 0x0208,
    MiddleButtonDoubleClick = 0x0209,
    MouseWheel = 0x020A,
};

// wParam of MessageType::Size.
enum class SizeKind : uint32_t { Restored = 0, Minimized = 1, Maximized = 2 };

// One wheel step; MouseWheel carries a multiple of it in the signed high word of wParam.
inline constexpr int kWheelStep = 120;

// One message: what happened and its two words (a key code, a packed point, buttons held).
struct WindowMessage {
    MessageType type = MessageType::Timer; // what happened
    uint64_t wParam = 0; // the key code of a key message; the wheel rotation of MouseWheel
    int64_t lParam = 0;  // the pointer's place of a mouse message (PackPoint)

    // Same type and both words.
    constexpr bool operator==(const WindowMessage&) const = default;
};

// A point packed as two signed 16-bit words (x low, y high), as mouse messages carry it.
constexpr int64_t PackPoint(int x, int y) {
    return int64_t((uint32_t(uint16_t(int16_t(y))) << 16) | uint32_t(uint16_t(int16_t(x))));
}
// The x of a point packed by PackPoint.
constexpr int PointX(int64_t lParam) {
    return int16_t(uint16_t(uint64_t(lParam) & 0xFFFF));
}
// The y of a point packed by PackPoint.
constexpr int PointY(int64_t lParam) {
    return int16_t(uint16_t((uint64_t(lParam) >> 16) & 0xFFFF));
}

// MouseWheel: the signed rotation in the high word of wParam (kWheelStep per notch).
constexpr uint64_t PackWheel(int delta) {
    return uint64_t(uint16_t(int16_t(delta))) << 16;
}
// The signed rotation packed by PackWheel.
constexpr int WheelDelta(uint64_t wParam) {
    return int16_t(uint16_t((wParam >> 16) & 0xFFFF));
}

// True for the pointer's moves and buttons (not the wheel).
constexpr bool IsMouseMessage(MessageType type) {
    return uint32_t(type) >= uint32_t(MessageType::MouseMove) &&
           uint32_t(type) <= uint32_t(MessageType::MiddleButtonDoubleClick);
}

// True for what the player does with the keys, the pointer and the wheel.
constexpr bool IsInputMessage(MessageType type) {
    switch (type) {
    case MessageType::KeyDown:
    case MessageType::KeyUp:
    case MessageType::Char:
    case MessageType::SysKeyDown:
    case MessageType::SysKeyUp:
    case MessageType::MouseWheel:
        return true;
    default:
        return IsMouseMessage(type);
    }
}

} // namespace Quilo
