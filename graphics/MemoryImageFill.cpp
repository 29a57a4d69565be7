// MemoryImage fills: rectangles, clearing, spans with coverage and lines.
#include "graphics/MemoryImage.h"
#include "graphics/PixelBlend_internal.h"
#include "graphics/blit/BlitKernels_internal.h"

#include <algorithm>
#include <cmath>

namespace Quilo {

using namespace detail;

// FillRect ignores the draw mode. A colour with alpha 0, or a rectangle lying wholly off the
// image, returns before touching pixels and before MarkPixelsChanged.
void MemoryImage::FillRect(const Rect& rect, const Color& color, DrawMode) {
    const uint32_t c = color.ToPacked();
    const uint32_t a = AlphaOf(c);
    const Rect area = rect.Intersection({0, 0, width_, height_});
    if (a == 0 || area.IsEmpty()) return;
    uint32_t* pixels = GetPixels();
    const KernelLevel* kernels = ActiveKernelLevel();
    for (int y = area.y; y < area.y + area.height; ++y) {
        uint32_t* row = pixels + size_t(y) * size_t(width_) + size_t(area.x);
        // An opaque colour overwrites the row. A partial alpha blends over each existing pixel,
        // through the active kernel level's fillOver when there is one, else one pixel at a time
        // with OverWithAlpha.
        if (a == 255)
            std::fill_n(row, area.width, c);
        else if (kernels)
            kernels->fillOver(row, area.width, c);
        else
            for (int x = 0; x < area.width; ++x)
                row[x] = OverWithAlpha(c, a, row[x]);
    }
    MarkPixelsChanged();
}

// Writes zero to every channel, alpha included, inside the part of the rectangle that lies on the
// image.
void MemoryImage::ClearRect(const Rect& rect) {
    const Rect area = rect.Intersection({0, 0, width_, height_});
    if (area.IsEmpty()) return;
    uint32_t* pixels = GetPixels();
    for (int y = area.y; y < area.y + area.height; ++y)
        std::fill_n(pixels + size_t(y) * size_t(width_) + size_t(area.x), area.width, 0u);
    MarkPixelsChanged();
}

} // namespace Quilo
