// Canvas: the generator's drawing surface, an owned buffer of 0xAARRGGBB pixels (not
// premultiplied), with anti-aliased shapes described by signed distance functions.
// A Shape is a distance function (negative inside, in pixels) plus the box it can
// touch; filling evaluates it per pixel inside that box, clipped to the canvas, and
// blends the paint over what is there. Nothing here can fail.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace assetgen {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 1; // 0..1 each

    static Rgba Hex(uint32_t rgb, float alpha = 1.0f) {
        return {float((rgb >> 16) & 0xFF) / 255.0f, float((rgb >> 8) & 0xFF) / 255.0f,
                float(rgb & 0xFF) / 255.0f, alpha};
    }
    Rgba WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    // Mixes towards white (amount > 0) or black (amount < 0).
    Rgba Shade(float amount) const;
    static Rgba Mix(const Rgba& from, const Rgba& to, float t);
};

struct Box {
    float x0, y0, x1, y1;
};

struct Shape {
    std::function<float(float x, float y)> distance;
    Box box;
};

using Paint = std::function<Rgba(float x, float y)>;

Paint Solid(Rgba colour);
Paint LinearGradient(float x0, float y0, Rgba from, float x1, float y1, Rgba to);
Paint RadialGradient(float cx, float cy, float radius, Rgba inner, Rgba outer);

Shape Circle(float cx, float cy, float r);
Shape Ellipse(float cx, float cy, float rx, float ry);
Shape RoundRect(float x, float y, float w, float h, float radius);
Shape Capsule(float x0, float y0, float x1, float y1, float radius); // thick line
Shape Polygon(std::vector<float> xy);                                // x0, y0, x1, y1, ...
Shape Outline(const Shape& shape, float width); // band of `width` centred on the edge
Shape Grow(const Shape& shape, float amount);   // negative shrinks
Shape Union(const Shape& a, const Shape& b);
Shape Subtract(const Shape& a, const Shape& b);
Shape Moved(const Shape& shape, float dx, float dy);

class Canvas {
  public:
    Canvas(int width, int height, uint32_t fill = 0);

    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::vector<uint32_t>& Pixels() const { return pixels_; }
    std::vector<uint32_t>& Pixels() { return pixels_; }
    uint32_t At(int x, int y) const { return pixels_[std::size_t(y) * width_ + x]; }

    // Source-over blend of `colour` scaled by `coverage` (0..1) at one pixel; ignores
    // positions outside the canvas.
    void Blend(int x, int y, Rgba colour, float coverage = 1.0f);
    void Fill(const Shape& shape, const Paint& paint);
    void Fill(const Shape& shape, Rgba colour) { Fill(shape, Solid(colour)); }
    // Fill with an outline of `width` pixels drawn over the shape's edge (inside half).
    void FillOutlined(const Shape& shape, const Paint& paint, Rgba outline, float width);
    void FillOutlined(const Shape& shape, Rgba colour, Rgba outline, float width) {
        FillOutlined(shape, Solid(colour), outline, width);
    }
    // Paints every pixel with `paint` (opaque background).
    void Flood(const Paint& paint);
    // Draws `source` with its top-left at (x, y), blended over this canvas.
    void Draw(const Canvas& source, int x, int y, float opacity = 1.0f);
    // A copy of the w x h region at (x, y); parts outside the canvas are transparent.
    Canvas Crop(int x, int y, int w, int h) const;

  private:
    int width_;
    int height_;
    std::vector<uint32_t> pixels_;
};

} // namespace assetgen
