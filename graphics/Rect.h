// Rect: an integer rectangle (x, y, width, height) and its intersection, and the mapping of
// a coordinate from one span onto another (window pixels onto the game picture and back).
// An empty rectangle has width or height <= 0.
#pragma once

#include <algorithm>
#include <cstdint>

namespace Quilo {

struct Rect {
    int x = 0;      // left edge
    int y = 0;      // top edge
    int width = 0;  // pixels across
    int height = 0; // pixels down

    // True when the rectangle holds no pixel.
    constexpr bool IsEmpty() const { return width <= 0 || height <= 0; }

    // True when the pixel (px, py) lies inside (the right and bottom edges are outside).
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

    // Same place and size.
    constexpr bool operator==(const Rect&) const = default;
};

// Maps `value` from the span (sourceOrigin, sourceSize) onto (destOrigin, destSize),
// rounding towards the source origin; an empty source span leaves the value as it is.
constexpr int MapCoordinate(int value, int sourceOrigin, int sourceSize, int destOrigin,
                            int destSize) {
    if (sourceSize <= 0) return value;
    return int((int64_t(value) - sourceOrigin) * destSize / sourceSize) + destOrigin;
}

} // namespace Quilo
