// Geometry: the small value types the image drawing interface takes besides Rect:
// floating-point points, horizontal spans, textured triangle vertices and a 3x3
// affine transform. Plain aggregates; nothing here owns anything.
#pragma once

#include <cstdint>

namespace Quilo {
// A point in floating-point pixel coordinates.
struct PointF {
    float x = 0; // pixels from the left
    float y = 0; // pixels from the top
};

// One horizontal run of pixels: row y, columns x .. x + width - 1.
struct Span {
    int x = 0;     // first column
    int y = 0;     // row
    int width = 0; // pixels in the run
};

// A triangle corner: position in the destination, texture coordinate (u, v) in 0..1 across
// the source image, and a packed 0xAARRGGBB colour that modulates the texture.
struct TriVertex {
    float x = 0;                 // destination pixels from the left
    float y = 0;                 // destination pixels from the top
    float u = 0;                 // texture x, 0 to 1 across the source
    float v = 0;                 // texture y, 0 to 1 down the source
    uint32_t color = 0xFFFFFFFF; // 0xAARRGGBB modulating the texture
};

// Row-major affine transform; the last row is (0, 0, 1) for the transforms we use.
// Maps (x, y) to (m[0][0]·x + m[0][1]·y + m[0][2], m[1][0]·x + m[1][1]·y + m[1][2]).
struct Matrix3 {
    float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}; // m[row][column]; the identity by default

    // The point mapped through the transform.
    constexpr PointF Apply(PointF p) const {
        return {m[0][0] * p.x + m[0][1] * p.y + m[0][2], m[1][0] * p.x + m[1][1] * p.y + m[1][2]};
    }
};

} // namespace Quilo
