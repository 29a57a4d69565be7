/*
 * Implements the drawing core. A Shape is a signed distance function, negative inside, paired with
 * a bounding box, and a Paint returns a colour for any point. The shape builders and combinators
 * wrap captured distance lambdas in new lambdas, so a combined shape is only evaluated when a
 * pixel is sampled. Canvas::Fill walks the shape's box and turns the distance at each pixel centre
 * into coverage. Blend then mixes the paint in, with pixels stored packed as alpha, red, green and
 * blue bytes and unpacked for every blend.
 */
#include "picture/Canvas.h"

#include <algorithm>
#include <cmath>

namespace assetgen {
namespace {

float Length(float x, float y) {
    return std::sqrt(x * x + y * y);
}

Box Union(const Box& a, const Box& b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

Box Inflate(const Box& box, float amount) {
    return {box.x0 - amount, box.y0 - amount, box.x1 + amount, box.y1 + amount};
}

// Clamps, then rounds to the nearest byte: 0.5 becomes 128.
uint8_t ToByte(float v) {
    return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Unpacks the 0xAARRGGBB layout written by ToPacked, dividing each byte by 255.
Rgba FromPacked(uint32_t argb) {
    return {float((argb >> 16) & 0xFF) / 255.0f, float((argb >> 8) & 0xFF) / 255.0f,
            float(argb & 0xFF) / 255.0f, float(argb >> 24) / 255.0f};
}

uint32_t ToPacked(const Rgba& c) {
    if (ToByte(c.a) == 0) return 0; // every fully transparent pixel is the same value
    return uint32_t(ToByte(c.a)) << 24 | uint32_t(ToByte(c.r)) << 16 | uint32_t(ToByte(c.g)) << 8 |
           ToByte(c.b);
}

} // namespace

// Moves toward white for positive amounts and black for negative ones by |amount|, keeping alpha:
// Shade(-0.4) goes 40% of the way to black.
Rgba Rgba::Shade(float amount) const {
    const Rgba target = amount >= 0 ? Rgba{1, 1, 1, a} : Rgba{0, 0, 0, a};
    return Mix(*this, target, std::fabs(amount));
}

// Per-channel linear interpolation: t 0 gives from, 1 gives to, and t is not clamped here.
Rgba Rgba::Mix(const Rgba& from, const Rgba& to, float t) {
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
            from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t};
}

Paint Solid(Rgba colour) {
    return [colour](float, float) { return colour; };
}

// t is the point's projection onto the segment from (x0, y0) to (x1, y1), clamped to 0..1; a
// vertical gradient from y 100 to y 144 gives t 0.5 at y 122. The 1e-6 floor keeps a zero-length
// gradient from dividing by zero.
Paint LinearGradient(float x0, float y0, Rgba from, float x1, float y1, Rgba to) {
    const float dx = x1 - x0, dy = y1 - y0;
    const float lengthSquared = std::max(dx * dx + dy * dy, 1e-6f);
    return [=](float x, float y) {
        const float t = ((x - x0) * dx + (y - y0) * dy) / lengthSquared;
        return Rgba::Mix(from, to, std::clamp(t, 0.0f, 1.0f));
    };
}

// Mixes by distance from the centre over the radius, clamped, so everything beyond the radius
// takes the outer colour.
Paint RadialGradient(float cx, float cy, float radius, Rgba inner, Rgba outer) {
    return [=](float x, float y) {
        return Rgba::Mix(inner, outer, std::clamp(Length(x - cx, y - cy) / radius, 0.0f, 1.0f));
    };
}

Shape Circle(float cx, float cy, float r) {
    return {[=](float x, float y) { return Length(x - cx, y - cy) - r; },
            {cx - r, cy - r, cx + r, cy + r}};
}

Shape Ellipse(float cx, float cy, float rx, float ry) {
    // Scaled-circle distance: exact on the axes, close enough elsewhere for 1-px edges.
    const float k = std::min(rx, ry);
    // Scaling by the smaller radius keeps the narrow axis exact; along the longer axis distances
    // shrink by k over the longer radius, widening that edge slightly.
    return {[=](float x, float y) { return (Length((x - cx) / rx, (y - cy) / ry) - 1.0f) * k; },
            {cx - rx, cy - ry, cx + rx, cy + ry}};
}

Shape RoundRect(float x, float y, float w, float h, float radius) {
    const float cx = x + w / 2, cy = y + h / 2;
    // The corner radius is clamped to half the shorter side. hx and hy are the half-sizes of the
    // inner box the rounding sweeps around: w 21, h 19.5, r 6 give 4.5 and 3.75.
    const float r = std::min({radius, w / 2, h / 2});
    const float hx = w / 2 - r, hy = h / 2 - r;
    return {[=](float px, float py) {
                const float qx = std::fabs(px - cx) - hx, qy = std::fabs(py - cy) - hy;
                // Outside the inner box this is the distance to its nearest side or corner;
                // inside, it is minus the distance to the nearest side. Both then have r taken
                // off.
                return Length(std::max(qx, 0.0f), std::max(qy, 0.0f)) +
                       std::min(std::max(qx, qy), 0.0f) - r;
            },
            {x, y, x + w, y + h}};
}

Shape Capsule(float x0, float y0, float x1, float y1, float radius) {
    return {[=](float x, float y) {
                const float dx = x1 - x0, dy = y1 - y0;
                // Projects the point onto the segment, clamped to its ends, then takes the radius
                // off the distance to that closest point; the 1e-6 floor makes a zero-length
                // segment act as a circle.
                const float t =
                    std::clamp(((x - x0) * dx + (y - y0) * dy) / std::max(dx * dx + dy * dy, 1e-6f),
                               0.0f, 1.0f);
                return Length(x - x0 - t * dx, y - y0 - t * dy) - radius;
            },
            {std::min(x0, x1) - radius, std::min(y0, y1) - radius, std::max(x0, x1) + radius,
             std::max(y0, y1) + radius}};
}

Shape Polygon(std::vector<float> xy) {
    // The box starts inverted so the first vertex sets it, and a trailing odd coordinate is
    // ignored.
    Box box{1e9f, 1e9f, -1e9f, -1e9f};
    for (std::size_t i = 0; i + 1 < xy.size(); i += 2)
        box = Union(box, Box{xy[i], xy[i + 1], xy[i], xy[i + 1]});
    return {[points = std::move(xy)](float x, float y) {
                // Distance to the nearest edge, negative inside (even-odd rule).
                const std::size_t n = points.size() / 2;
                float best = 1e9f;
                bool inside = false;
                for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
                    const float ax = points[2 * j], ay = points[2 * j + 1];
                    const float bx = points[2 * i], by = points[2 * i + 1];
                    const float ex = bx - ax, ey = by - ay;
                    const float t = std::clamp(((x - ax) * ex + (y - ay) * ey) /
                                                   std::max(ex * ex + ey * ey, 1e-6f),
                                               0.0f, 1.0f);
                    best = std::min(best, Length(x - ax - t * ex, y - ay - t * ey));
                    // Even-odd crossing test counting edges that cross the point's row to its
                    // right; ey is nonzero whenever the first condition holds, so the division
                    // never sees zero.
                    if ((ay > y) != (by > y) && x < ax + (y - ay) * ex / ey) inside = !inside;
                }
                return inside ? -best : best;
            },
            box};
}

// A band of the given width centred on the shape's edge; the box grows by the full width, which
// covers the half width the band reaches.
Shape Outline(const Shape& shape, float width) {
    return {
        [d = shape.distance, width](float x, float y) { return std::fabs(d(x, y)) - width / 2; },
        Inflate(shape.box, width)};
}

// Moves the edge outward by amount, or inward when negative; the box only ever grows, so shrinking
// keeps the old box.
Shape Grow(const Shape& shape, float amount) {
    return {[d = shape.distance, amount](float x, float y) { return d(x, y) - amount; },
            Inflate(shape.box, std::max(amount, 0.0f))};
}

Shape Union(const Shape& a, const Shape& b) {
    return {[da = a.distance, db = b.distance](float x, float y) {
                return std::min(da(x, y), db(x, y));
            },
            Union(a.box, b.box)};
}

// Inside a and outside b, so the result never leaves a's box.
Shape Subtract(const Shape& a, const Shape& b) {
    return {[da = a.distance, db = b.distance](float x, float y) {
                return std::max(da(x, y), -db(x, y));
            },
            a.box};
}

// Samples the original shape at the point moved back by (dx, dy).
Shape Moved(const Shape& shape, float dx, float dy) {
    return {[d = shape.distance, dx, dy](float x, float y) { return d(x - dx, y - dy); },
            {shape.box.x0 + dx, shape.box.y0 + dy, shape.box.x1 + dx, shape.box.y1 + dy}};
}

// Pixels are stored row by row, each starting as `fill`.
Canvas::Canvas(int width, int height, uint32_t fill)
    : width_(width), height_(height), pixels_(std::size_t(width) * height, fill) {}

// Non-premultiplied over compositing, with the source alpha scaled by coverage; outA stays above
// zero because srcA does. A half-transparent colour over an opaque pixel keeps alpha 1 and
// averages the two colours. Off-canvas positions are ignored.
void Canvas::Blend(int x, int y, Rgba colour, float coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    const float srcA = std::clamp(colour.a * coverage, 0.0f, 1.0f);
    if (srcA <= 0.0f) return;
    uint32_t& pixel = pixels_[std::size_t(y) * width_ + x];
    const Rgba dst = FromPacked(pixel);
    const float outA = srcA + dst.a * (1.0f - srcA);
    auto channel = [&](float s, float d) { return (s * srcA + d * dst.a * (1.0f - srcA)) / outA; };
    pixel = ToPacked(
        {channel(colour.r, dst.r), channel(colour.g, dst.g), channel(colour.b, dst.b), outA});
}

void Canvas::Fill(const Shape& shape, const Paint& paint) {
    // Walks the box widened by one pixel and cut to the canvas, since coverage reaches half a
    // pixel past the edge.
    const int x0 = std::max(0, int(std::floor(shape.box.x0)) - 1);
    const int y0 = std::max(0, int(std::floor(shape.box.y0)) - 1);
    const int x1 = std::min(width_ - 1, int(std::ceil(shape.box.x1)) + 1);
    const int y1 = std::min(height_ - 1, int(std::ceil(shape.box.y1)) + 1);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const float px = x + 0.5f, py = y + 0.5f;
            // Coverage falls linearly from 1 at half a pixel inside the edge to 0 at half a pixel
            // outside.
            const float coverage = std::clamp(0.5f - shape.distance(px, py), 0.0f, 1.0f);
            if (coverage > 0.0f) Blend(x, y, paint(px, py), coverage);
        }
    }
}

void Canvas::FillOutlined(const Shape& shape, const Paint& paint, Rgba outline, float width) {
    Fill(shape, paint);
    // Growing by -width/2 and outlining places the stroke between the edge and a line width inside
    // it, so it never spills past the filled shape.
    Fill(Outline(Grow(shape, -width / 2), width), outline);
}

// Every pixel comes out opaque whatever alpha the paint returns.
void Canvas::Flood(const Paint& paint) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            Rgba c = paint(x + 0.5f, y + 0.5f);
            c.a = 1.0f;
            pixels_[std::size_t(y) * width_ + x] = ToPacked(c);
        }
}

// Only pixels with nonzero alpha are blended, with opacity as the coverage; Blend's bounds check
// drops anything that falls off this canvas.
void Canvas::Draw(const Canvas& source, int x, int y, float opacity) {
    for (int sy = 0; sy < source.Height(); ++sy)
        for (int sx = 0; sx < source.Width(); ++sx) {
            const uint32_t p = source.At(sx, sy);
            if (p >> 24) Blend(x + sx, y + sy, FromPacked(p), opacity);
        }
}

// Positions outside this canvas leave the new canvas's initial fill in place.
Canvas Canvas::Crop(int x, int y, int w, int h) const {
    Canvas part(w, h);
    for (int py = 0; py < h; ++py)
        for (int px = 0; px < w; ++px)
            if (x + px >= 0 && y + py >= 0 && x + px < width_ && y + py < height_)
                part.pixels_[std::size_t(py) * w + px] = At(x + px, y + py);
    return part;
}

} // namespace assetgen
