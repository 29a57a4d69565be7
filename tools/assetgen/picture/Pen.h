// Pen: places art designed on a 32 x 32 cel grid anywhere on a canvas at any scale, so
// the same drawing code makes the sprite sheet cels and the larger pictures of the help
// page and the screens. All coordinates passed to a Pen are in cel units.
#pragma once

#include "picture/Canvas.h"

#include <cmath>
#include <vector>

namespace assetgen {

struct Pen {
    float x = 0, y = 0, scale = 1;

    float X(float u) const { return x + u * scale; }
    float Y(float v) const { return y + v * scale; }
    float L(float length) const { return length * scale; }

    Shape Circle(float cx, float cy, float r) const { return assetgen::Circle(X(cx), Y(cy), L(r)); }
    Shape Ellipse(float cx, float cy, float rx, float ry) const {
        return assetgen::Ellipse(X(cx), Y(cy), L(rx), L(ry));
    }
    Shape RoundRect(float u, float v, float w, float h, float r) const {
        return assetgen::RoundRect(X(u), Y(v), L(w), L(h), L(r));
    }
    Shape Capsule(float u0, float v0, float u1, float v1, float r) const {
        return assetgen::Capsule(X(u0), Y(v0), X(u1), Y(v1), L(r));
    }
    // Points in cel units, optionally turned by `quarterTurns` x 90 degrees clockwise
    // about the cel centre (16, 16).
    Shape Polygon(std::vector<float> uv, int quarterTurns = 0) const {
        for (std::size_t i = 0; i + 1 < uv.size(); i += 2) {
            for (int t = 0; t < (quarterTurns & 3); ++t) {
                const float u = uv[i] - 16, v = uv[i + 1] - 16;
                uv[i] = 16 - v;
                uv[i + 1] = 16 + u;
            }
            uv[i] = X(uv[i]);
            uv[i + 1] = Y(uv[i + 1]);
        }
        return assetgen::Polygon(std::move(uv));
    }
    // Outline width in cel units, never thinner than one pixel.
    float Line(float width) const { return std::max(1.0f, L(width)); }
};

// A regular star polygon with `points` tips, in cel units.
inline std::vector<float> StarPoints(float cx, float cy, float outer, float inner, int points,
                                     float turn = 0.0f) {
    std::vector<float> uv;
    for (int i = 0; i < 2 * points; ++i) {
        const float angle = turn + float(i) * 3.14159265f / float(points) - 1.5707963f;
        const float r = i % 2 ? inner : outer;
        uv.push_back(cx + r * std::cos(angle));
        uv.push_back(cy + r * std::sin(angle));
    }
    return uv;
}

} // namespace assetgen
