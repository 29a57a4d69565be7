// MemoryImage lines and coverage spans.
#include "graphics/LineWalk_internal.h"
#include "graphics/MemoryImage.h"
#include "graphics/PixelBlend_internal.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Quilo {

using namespace detail;

namespace {

// One pixel of a hard line: the colour, or for alpha below 255 a blend rounded to nearest
// with alpha 255; additive adds the colour scaled by its alpha and keeps the alpha.
constexpr uint32_t LinePixel(uint32_t c, uint32_t dst, DrawMode mode) {
    const uint32_t a = AlphaOf(c);
    if (mode == DrawMode::Additive) {
        const auto add = [a](uint32_t s, uint32_t t) {
            // Adds the source channel scaled by a/256 to the destination channel and passes the
            // sum through kSaturate.
            return uint32_t(kSaturate[t + (s * a >> 8)]);
        };
        return (dst & 0xFF000000) | add(RedOf(c), RedOf(dst)) << 16 |
               add(GreenOf(c), GreenOf(dst)) << 8 | add(BlueOf(c), BlueOf(dst));
    }
    if (a == 255) return c;
    // Rounded blend, for example a = 128, s = 255, t = 0: (0 + 255*128 + 128) >> 8 = 128, which is
    // 0x80.
    const auto mix = [a](uint32_t s, uint32_t t) { return (t * (256 - a) + s * a + 128) >> 8; };
    return Pack(255, mix(RedOf(c), RedOf(dst)), mix(GreenOf(c), GreenOf(dst)),
                mix(BlueOf(c), BlueOf(dst)));
}

// Half-alpha white over opaque black must give 0x80 grey with alpha 255, and this is checked at
// compile time.
static_assert(LinePixel(0x80FFFFFF, 0xFF000000, DrawMode::Normal) == 0xFF808080);

} // namespace

void MemoryImage::DrawLine(double x1, double y1, double x2, double y2, const Color& color,
                           DrawMode mode) {
    if (color.alpha == 0) return;
    // int() truncates toward zero, so both -0.7 and 0.7 become pixel 0.
    const int fromX = int(x1);
    const int fromY = int(y1);
    const int toX = int(x2);
    const int toY = int(y2);
    // Horizontal and vertical lines go through FillRect, which clips and includes both endpoints:
    // (5,2) to (2,2) fills x 2..5, width 4.
    if (fromY == toY) {
        FillRect({std::min(fromX, toX), fromY, std::abs(toX - fromX) + 1, 1}, color, mode);
        return;
    }
    if (fromX == toX) {
        FillRect({fromX, std::min(fromY, toY), 1, std::abs(toY - fromY) + 1}, color, mode);
        return;
    }
    uint32_t* pixels = GetPixels();
    const uint32_t c = color.ToPacked();
    // Each point WalkLine gives is clipped on its own, so the visible part of a line that leaves
    // the image is still drawn.
    WalkLine(fromX, fromY, toX, toY, [&](int x, int y) {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
        uint32_t& pixel = pixels[size_t(y) * size_t(width_) + size_t(x)];
        pixel = LinePixel(c, pixel, mode);
    });
    MarkPixelsChanged();
}

// Antialiased line: along the major axis, each step covers two pixels of the minor axis
// in proportion to the distance of the exact line from their centres.
void MemoryImage::DrawSmoothLine(double x1, double y1, double x2, double y2, const Color& color) {
    if (color.alpha == 0) return;
    uint32_t* pixels = GetPixels();
    const uint32_t c = color.ToPacked();
    // Swapping axes for steep lines makes the major axis the longer one, so each step touches at
    // most two minor-axis pixels. The later swap makes the walk run from low to high.
    const bool steep = std::abs(y2 - y1) > std::abs(x2 - x1);
    if (steep) {
        std::swap(x1, y1);
        std::swap(x2, y2);
    }
    if (x1 > x2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    // A zero-length line gets gradient 0 and plots a single major position.
    const double gradient = x2 == x1 ? 0 : (y2 - y1) / (x2 - x1);
    const auto plot = [&](int major, int minor, double coverage) {
        const int x = steep ? minor : major;
        const int y = steep ? major : minor;
        // Coverage scales the colour's alpha: alpha 200 at coverage 0.25 gives lround(50) = 50.
        // Pixels whose scaled alpha rounds to 0, or which lie off the image, are skipped.
        const uint32_t a = uint32_t(std::lround(coverage * AlphaOf(c)));
        if (a == 0 || x < 0 || y < 0 || x >= width_ || y >= height_) return;
        uint32_t& pixel = pixels[size_t(y) * size_t(width_) + size_t(x)];
        pixel = OverWithAlpha(c, a, pixel);
    };
    // Endpoints are rounded to whole major positions and get no partial weight of their own.
    const int first = int(std::lround(x1));
    const int last = int(std::lround(x2));
    for (int major = first; major <= last; ++major) {
        // For example y1 = 1.3 and gradient 0 give below = 1 and fraction 0.3, so row 1 gets 70%
        // coverage and row 2 gets 30%.
        const double minor = y1 + gradient * (major - x1);
        const int below = int(std::floor(minor));
        const double fraction = minor - below;
        plot(major, below, 1 - fraction);
        plot(major, below + 1, fraction);
    }
    MarkPixelsChanged();
}

// The draw mode is ignored. Coverage is row-major, coverWidth bytes per row, with its first byte
// at image column coverX and row coverY.
void MemoryImage::FillSpansWithCoverage(const Span* spans, int count, const Color& color, DrawMode,
                                        const uint8_t* coverage, int coverX, int coverY,
                                        int coverWidth) {
    if (count <= 0 || color.alpha == 0) return;
    uint32_t* pixels = GetPixels();
    const uint32_t c = color.ToPacked();
    for (int i = 0; i < count; ++i) {
        const Span& span = spans[i];
        // Only the part inside both this image and the coverage rows' width.
        const int from = std::max({span.x, 0, coverX});
        const int to = std::min({span.x + span.width, width_, coverX + coverWidth});
        // Spans above the first coverage row, or off the image, are skipped.
        if (span.y < 0 || span.y >= height_ || span.y < coverY) continue;
        const uint8_t* cover = coverage + size_t(span.y - coverY) * size_t(coverWidth);
        uint32_t* row = pixels + size_t(span.y) * size_t(width_);
        for (int x = from; x < to; ++x) {
            // Colour alpha times (coverage + 1), over 256: alpha 255 at coverage 255 gives 255,
            // and alpha 128 at coverage 127 gives 64. A product below 256, such as any alpha at
            // coverage 0 or alpha 0, draws nothing.
            const uint32_t product = AlphaOf(c) * (uint32_t(cover[x - coverX]) + 1);
            if (product >= 256) row[x] = OverWithAlpha(c, product >> 8, row[x]);
        }
    }
    MarkPixelsChanged();
}

} // namespace Quilo
