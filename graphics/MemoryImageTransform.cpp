// MemoryImage transformed drawing: textured triangles, and the turned, transformed and
// sub-pixel blits built on them.
#include "graphics/MemoryImage.h"
#include "graphics/PixelBlend_internal.h"

#include <algorithm>
#include <cmath>

namespace Quilo {

using namespace detail;

namespace {

// A triangle corner with its texture position in source pixels.
struct Corner {
    // Destination position, offset already applied.
    float x;
    float y;
    float u;
    // Texture position, already scaled to source pixels.
    float v;
    uint32_t color;
};

// Reads the source, nearest or bilinear, never outside limits.
struct Sampler {
    // Null for a palettised source, which is then read as palette[indices[i]].
    const uint32_t* bits;
    const uint32_t* palette;
    const uint8_t* indices;
    // Row length of the source in pixels, used for both bits and indices.
    int pitch;
    // Reads are clamped into this rectangle, so samples past its edge repeat the border pixels.
    Rect limits;
    bool bilinear;

    uint32_t At(int x, int y) const {
        x = std::clamp(x, limits.x, limits.x + limits.width - 1);
        y = std::clamp(y, limits.y, limits.y + limits.height - 1);
        const size_t i = size_t(y) * size_t(pitch) + size_t(x);
        return bits ? bits[i] : palette[indices[i]];
    }

    uint32_t Sample(float u, float v) const {
        // Nearest sampling floors, so any u in [3, 4) reads column 3.
        if (!bilinear) return At(int(std::floor(u)), int(std::floor(v)));
        // Bilinear sampling treats pixel centres as the half positions: u = 3.5 gives x = 3, wx =
        // 0, which is pure column 3. u = 4.0 gives wx = 128, an even mix of columns 3 and 4.
        const float fu = u - 0.5f;
        const float fv = v - 0.5f;
        const int x = int(std::floor(fu));
        const int y = int(std::floor(fv));
        const uint32_t wx = uint32_t((fu - float(x)) * 256);
        const uint32_t wy = uint32_t((fv - float(y)) * 256);
        const uint32_t p00 = At(x, y), p10 = At(x + 1, y), p01 = At(x, y + 1),
                       p11 = At(x + 1, y + 1);
        uint32_t result = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            const auto ch = [shift](uint32_t p) { return (p >> shift) & 0xFF; };
            const uint32_t top = ch(p00) * (256 - wx) + ch(p10) * wx;
            const uint32_t bottom = ch(p01) * (256 - wx) + ch(p11) * wx;
            // Each stage weights sum to 256, so the two together total 65536 and >> 16 brings the
            // channel back to 0..255.
            result |= ((top * (256 - wy) + bottom * wy) >> 16) << shift;
        }
        return result;
    }
};

// Scales each channel of p by the matching channel of m (255 keeps it).
constexpr uint32_t Modulate(uint32_t p, uint32_t m) {
    // Opaque white leaves the pixel unchanged, so the divisions are skipped.
    if (m == kOpaqueWhite) return p;
    return Pack(AlphaOf(p) * AlphaOf(m) / 255, RedOf(p) * RedOf(m) / 255,
                GreenOf(p) * GreenOf(m) / 255, BlueOf(p) * BlueOf(m) / 255);
}

constexpr float EdgeFunction(const Corner& a, const Corner& b, float px, float py) {
    // Twice the signed area of a, b, p; its sign tells which side of the edge a to b the point p
    // lies on.
    return (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
}

// Shared edges belong to one triangle only: the top and left edges of a triangle with
// positive area in this orientation.
constexpr bool IsTopLeft(const Corner& a, const Corner& b) {
    return (a.y == b.y && b.x > a.x) || b.y < a.y;
}

void FillTriangle(uint32_t* pixels, int pitch, const Rect& area, Corner c0, Corner c1, Corner c2,
                  const Sampler& sampler, uint32_t color, DrawMode mode, bool destOpaque) {
    // whole is twice the triangle's signed area. A degenerate or non-finite triangle draws
    // nothing, and swapping two corners makes every edge value positive inside.
    float whole = EdgeFunction(c0, c1, c2.x, c2.y);
    if (whole == 0 || !std::isfinite(whole)) return;
    if (whole < 0) {
        std::swap(c1, c2);
        whole = -whole;
    }
    // The bounding box of the corners, widened to whole pixels and clipped to the area.
    const Rect box = Rect{int(std::floor(std::min({c0.x, c1.x, c2.x}))),
                          int(std::floor(std::min({c0.y, c1.y, c2.y}))), 0, 0};
    const int right = int(std::ceil(std::max({c0.x, c1.x, c2.x})));
    const int bottom = int(std::ceil(std::max({c0.y, c1.y, c2.y})));
    const Rect bounds =
        Rect{box.x, box.y, right - box.x + 1, bottom - box.y + 1}.Intersection(area);
    const bool topLeft[3] = {IsTopLeft(c1, c2), IsTopLeft(c2, c0), IsTopLeft(c0, c1)};
    for (int y = bounds.y; y < bounds.y + bounds.height; ++y) {
        uint32_t* row = pixels + size_t(y) * size_t(pitch);
        // Coverage and texture are tested at pixel centres.
        const float py = float(y) + 0.5f;
        for (int x = bounds.x; x < bounds.x + bounds.width; ++x) {
            const float px = float(x) + 0.5f;
            const float w[3] = {EdgeFunction(c1, c2, px, py), EdgeFunction(c2, c0, px, py),
                                EdgeFunction(c0, c1, px, py)};
            bool inside = true;
            for (int k = 0; k < 3; ++k)
                inside = inside && (w[k] > 0 || (w[k] == 0 && topLeft[k]));
            if (!inside) continue;
            // Barycentric weights; they sum to 1 inside the triangle and interpolate u, v and the
            // corner colours.
            const float b0 = w[0] / whole, b1 = w[1] / whole, b2 = w[2] / whole;
            uint32_t texel = sampler.Sample(b0 * c0.u + b1 * c1.u + b2 * c2.u,
                                            b0 * c0.v + b1 * c1.v + b2 * c2.v);
            // Per-corner colours are interpolated only when some corner is not opaque white.
            if (c0.color != kOpaqueWhite || c1.color != kOpaqueWhite || c2.color != kOpaqueWhite) {
                const auto lerp = [&](int shift) {
                    return uint32_t(std::lround(b0 * float((c0.color >> shift) & 0xFF) +
                                                b1 * float((c1.color >> shift) & 0xFF) +
                                                b2 * float((c2.color >> shift) & 0xFF)));
                };
                texel = Modulate(texel, Pack(lerp(24), lerp(16), lerp(8), lerp(0)));
            }
            texel = Modulate(texel, color);
            const uint32_t a = AlphaOf(texel);
            if (a == 0) continue;
            // Additive adds the texel. An opaque destination uses the cheaper OverOpaque, and
            // opaque texels simply replace. Otherwise the blend also updates the destination
            // alpha.
            if (mode == DrawMode::Additive)
                row[x] = AddPixel(texel, row[x], true);
            else if (destOpaque)
                row[x] = a == 255 ? texel : OverOpaque(texel, a, row[x]);
            else
                row[x] = OverWithAlpha(texel, a, row[x]);
        }
    }
}

} // namespace

// The whole source is the sampling limit here.
void MemoryImage::BltTexturedTriangles(Image& src, const TriVertex (*triangles)[3], int count,
                                       const Rect& clipRect, const Color& color, DrawMode mode,
                                       float tx, float ty, bool blend) {
    auto* source = dynamic_cast<MemoryImage*>(&src);
    if (!source) return;
    BltTriangles(*source, triangles, count, {0, 0, source->width_, source->height_}, clipRect,
                 color, mode, tx, ty, blend);
}

void MemoryImage::BltTriangles(MemoryImage& source, const TriVertex (*triangles)[3], int count,
                               const Rect& sampleLimits, const Rect& clipRect, const Color& color,
                               DrawMode mode, float tx, float ty, bool blend) {
    source.SetDrawn(true);
    const Rect area = clipRect.Intersection({0, 0, width_, height_});
    // Sampling limits are clipped to the source, so the sampler never reads outside its pixels.
    const Rect limits = sampleLimits.Intersection({0, 0, source.width_, source.height_});
    if (count <= 0 || area.IsEmpty() || limits.IsEmpty() ||
        (mode != DrawMode::Normal && mode != DrawMode::Additive))
        return;
    // Drawing an image onto itself samples a copy, so no read sees pixels already written.
    if (&source == this) {
        MemoryImage copy(*this);
        BltTriangles(copy, triangles, count, sampleLimits, clipRect, color, mode, tx, ty, blend);
        return;
    }
    uint32_t* pixels = GetPixels();
    const bool palettised = source.colorTable_ != nullptr;
    const Sampler sampler{palettised ? nullptr : source.GetPixels(),
                          source.colorTable_.get(),
                          source.colorIndices_.get(),
                          source.width_,
                          limits,
                          blend};
    // The destination counts as opaque only when forcedMode_ is set and neither alpha flag is.
    const bool destOpaque = forcedMode_ && !hasTransparency_ && !hasAlpha_;
    const float sw = float(source.width_);
    const float sh = float(source.height_);
    for (int i = 0; i < count; ++i) {
        Corner corners[3];
        for (int k = 0; k < 3; ++k) {
            const TriVertex& v = triangles[i][k];
            // Vertex u and v are fractions of the source size and become source pixels here. tx
            // and ty shift only positions.
            corners[k] = {v.x + tx, v.y + ty, v.u * sw, v.v * sh, v.color};
        }
        FillTriangle(pixels, width_, area, corners[0], corners[1], corners[2], sampler,
                     color.ToPacked(), mode, destOpaque);
    }
    MarkPixelsChanged();
}

void MemoryImage::BltTransformed(Image& src, float x, float y, const Matrix3& matrix,
                                 const Rect& clipRect, const Color& color, DrawMode mode,
                                 const Rect& srcRect, bool blend) {
    auto* source = dynamic_cast<MemoryImage*>(&src);
    if (!source || srcRect.IsEmpty() || source->width_ == 0 || source->height_ == 0) return;
    // The source rectangle's corners, in its own coordinates, through the matrix.
    const float w = float(srcRect.width);
    const float h = float(srcRect.height);
    // Corners in order top-left, top-right, bottom-left, bottom-right. The two triangles share the
    // diagonal from corner 1 to corner 2.
    const PointF local[4] = {{0, 0}, {w, 0}, {0, h}, {w, h}};
    TriVertex corners[4];
    for (int k = 0; k < 4; ++k) {
        const PointF p = matrix.Apply(local[k]);
        // Texture positions are passed as fractions of the source, which BltTriangles multiplies
        // back to pixels.
        corners[k] = {p.x + x, p.y + y, (float(srcRect.x) + local[k].x) / float(source->width_),
                      (float(srcRect.y) + local[k].y) / float(source->height_), kOpaqueWhite};
    }
    const TriVertex triangles[2][3] = {{corners[0], corners[1], corners[2]},
                                       {corners[1], corners[3], corners[2]}};
    // srcRect also limits sampling, so bilinear reads at its edge do not take pixels from outside
    // it.
    BltTriangles(*source, triangles, 2, srcRect, clipRect, color, mode, 0, 0, blend);
}

void MemoryImage::BltTurned(Image& src, float x, float y, const Rect& srcRect, const Rect& clipRect,
                            const Color& color, DrawMode mode, double angle, float centerX,
                            float centerY) {
    // Turn about (centerX, centerY) of the source rectangle, which stays at (x + centerX,
    // y + centerY); positive angles turn counter-clockwise on screen.
    const float c = float(std::cos(angle));
    const float s = float(std::sin(angle));
    Matrix3 turn;
    turn.m[0][0] = c;
    turn.m[0][1] = s;
    turn.m[1][0] = -s;
    turn.m[1][1] = c;
    // Translation that keeps the centre fixed: the linear part sends (centerX, centerY) to
    // (c*centerX + s*centerY, -s*centerX + c*centerY), and this offset moves it back.
    turn.m[0][2] = centerX - (c * centerX + s * centerY);
    turn.m[1][2] = centerY - (-s * centerX + c * centerY);
    BltTransformed(src, x, y, turn, clipRect, color, mode, srcRect, true);
}

void MemoryImage::BltSubpixel(Image& src, float x, float y, const Rect& srcRect,
                              const Rect& clipRect, const Color& color, DrawMode mode) {
    // Bilinear sampling lets a fractional x or y fall between pixels instead of snapping to one.
    BltTransformed(src, x, y, Matrix3{}, clipRect, color, mode, srcRect, true);
}

} // namespace Quilo
