/*
 * Decides for each window message in screensaver mode whether it passes, is swallowed or ends the
 * run. Filter keeps the last pointer place and a count of moves across calls, and SetStartPosition
 * may seed that place first.
 */
#include "framework/app/ScreenSaverFilter.h"

namespace Quilo {

void ScreenSaverFilter::SetStartPosition(int x, int y) {
    hasPosition_ = true;
    x_ = x;
    y_ = y;
}

ScreenSaverFilter::Verdict ScreenSaverFilter::Filter(const WindowMessage& message) {
    switch (message.type) {
    case MessageType::MouseMove: {
        const int x = PointX(message.lParam);
        const int y = PointY(message.lParam);
        // A move without a known place only records it. With the start at (10,10), a move to
        // (12,10) counts once, and a repeat at the same spot does not count.
        const bool moved = hasPosition_ && (x != x_ || y != y_);
        SetStartPosition(x, y);
        if (!moved) return Verdict::Swallow;
        return ++moves_ >= kMovesToClose ? Verdict::Close : Verdict::Swallow;
    }
    case MessageType::LeftButtonDown:
    case MessageType::LeftButtonDoubleClick:
    case MessageType::RightButtonDown:
    case MessageType::RightButtonDoubleClick:
    case MessageType::MiddleButtonDown:
    case MessageType::MiddleButtonDoubleClick:
    case MessageType::KeyDown:
    case MessageType::SysKeyDown:
    case MessageType::Close:
        return Verdict::Close;
    case MessageType::ActivateApp:
        // Losing activation (wParam 0) closes; gaining it passes.
        return message.wParam == 0 ? Verdict::Close : Verdict::Pass;
    default:
        return Verdict::Pass;
    }
}

} // namespace Quilo
