// The pixels of a hard (one-pixel, not antialiased) line, shared by the software line
// and the 3-D device's line so that both touch the same pixels. Internal to the graphics
// layer.
#pragma once

#include <cstdlib>

namespace Quilo::detail {

// Calls plot(x, y) for every pixel from (fromX, fromY) to (toX, toY), both ends included,
// in the order of an integer midpoint (Bresenham) walk along the major axis.
template <typename Plot> void WalkLine(int fromX, int fromY, int toX, int toY, Plot&& plot) {
    const int dx = std::abs(toX - fromX);
    const int dy = -std::abs(toY - fromY);
    const int stepX = fromX < toX ? 1 : -1;
    const int stepY = fromY < toY ? 1 : -1;
    int error = dx + dy;
    for (;;) {
        plot(fromX, fromY);
        if (fromX == toX && fromY == toY) break;
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            fromX += stepX;
        }
        if (twice <= dx) {
            error += dx;
            fromY += stepY;
        }
    }
}

} // namespace Quilo::detail
