// CursorPatterns: the pixel patterns of our own two cursors, the pointing hand and the
// dragging (closed) hand: 32 rows of 32 characters, 'X' black, '.' white, ' ' clear.
// Internal to the window layer and its tests.
#pragma once

#include <array>

namespace Quilo::detail {

struct CursorPattern {
    std::array<const char*, 32> rows;
    int hotX;
    int hotY;
};

const CursorPattern& HandCursorPattern();
const CursorPattern& DraggingHandCursorPattern();

} // namespace Quilo::detail
