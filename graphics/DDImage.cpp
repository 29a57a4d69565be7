#include "graphics/DDImage.h"

#include <vector>

namespace Quilo {

namespace {

// The part of srcRect inside source, mirrored left to right, as an image of its own.
// Empty when source is not a MemoryImage or nothing of srcRect lies inside it.
bool MirrorOf(Image& src, const Rect& srcRect, MemoryImage& mirrored, Rect& inside) {
    auto* source = dynamic_cast<MemoryImage*>(&src);
    if (!source) return false;
    source->SetDrawn(true);
    inside = srcRect.Intersection({0, 0, source->GetWidth(), source->GetHeight()});
    if (inside.IsEmpty()) return false;
    // Read through a copy so that a palettised source keeps its form.
    MemoryImage reader(*source);
    const uint32_t* pixels = reader.GetPixels();
    std::vector<uint32_t> flipped(size_t(inside.width) * size_t(inside.height));
    for (int y = 0; y < inside.height; ++y)
        for (int x = 0; x < inside.width; ++x)
            flipped[size_t(y) * size_t(inside.width) + size_t(x)] =
                pixels[size_t(inside.y + y) * size_t(source->GetWidth()) +
                       size_t(inside.x + inside.width - 1 - x)];
    return mirrored.SetPixels(flipped.data(), inside.width, inside.height);
}

} // namespace

DDImage::DDImage(DDInterface* display) : display_(display) {}

void DDImage::BltFlipped(Image& src, int x, int y, const Rect& srcRect, const Color& color,
                         DrawMode mode) {
    MemoryImage mirrored;
    Rect inside;
    if (!MirrorOf(src, srcRect, mirrored, inside)) return;
    // The mirrored source's right edge stays where srcRect's right edge would land.
    const int mirroredX = x + (srcRect.x + srcRect.width) - (inside.x + inside.width);
    Blt(mirrored, mirroredX, y + inside.y - srcRect.y, {0, 0, inside.width, inside.height}, color,
        mode);
}

void DDImage::StretchBltFlipped(Image& src, const Rect& destRect, const Rect& srcRect,
                                const Rect& clipRect, const Color& color, DrawMode mode,
                                bool fastStretch) {
    MemoryImage mirrored;
    Rect inside;
    if (!MirrorOf(src, srcRect, mirrored, inside) || !(inside == srcRect)) return;
    StretchBlt(mirrored, destRect, {0, 0, inside.width, inside.height}, clipRect, color, mode,
               fastStretch);
}

} // namespace Quilo
