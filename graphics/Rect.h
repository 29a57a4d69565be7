// Rect: an integer rectangle (x, y, width, height) and its intersection.
// An empty rectangle has width or height <= 0.
#pragma once

#include <algorithm>

namespace Quilo {

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    constexpr bool IsEmpty() const { return width <= 0 || height <= 0; }

    constexpr bool Contains(int px, int py) const {
        return px >= x && px < x + width && py >= y && py < y + height;
    }

    // The overlap of two rectangles; its width or height is <= 0 when they do not meet.
    constexpr Rect Intersection(const Rect& other) const {
        const int left = std::max(x, other.x);
        const int top = std::max(y, other.y);
        const int right = std::min(x + width, other.x + other.width);
        const int bottom = std::min(y + height, other.y + other.height);
        return {left, top, right - left, bottom - top};
    }

    constexpr bool operator==(const Rect&) const = default;
};

} // namespace Quilo
