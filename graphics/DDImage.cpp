#include "graphics/DDImage.h"

#include "graphics/BlitClip_internal.h"
#include "graphics/DDInterface.h"
#include "graphics/GpuDrawer.h"
#include "graphics/LineWalk_internal.h"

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

DDImage::DDImage(const DDImage& other) : MemoryImage(other), display_(other.display_) {}

void DDImage::SetDrawer(GpuDrawer* drawer) {
    if (drawer == drawer_) return;
    // Whatever the old route drew becomes the pixels, which the new route starts from.
    GetPixels();
    drawer_ = drawer;
    deviceAhead_ = false;
    deviceStale_ = true;
}

GpuDrawer* DDImage::ReadyDrawer() {
    if (!drawer_ || drawer_->Failed()) return nullptr;
    if (deviceStale_ || GetBitsChangedCount() != deviceCount_) {
        // Software drew (or the pixels were replaced) since: the device starts from them.
        if (!drawer_->Upload(MemoryImage::GetPixels())) return nullptr;
        deviceStale_ = false;
        deviceAhead_ = false;
        deviceChanged_ = true;
        deviceCount_ = GetBitsChangedCount();
    }
    return drawer_;
}

bool DDImage::CommitToDevice() {
    return ReadyDrawer() != nullptr;
}

uint32_t* DDImage::GetPixels() {
    uint32_t* pixels = MemoryImage::GetPixels();
    if (!drawer_ || !deviceAhead_ || deviceStale_ || GetBitsChangedCount() != deviceCount_)
        return pixels;
    deviceAhead_ = false;
    if (drawer_->ReadBack(pixels)) {
        // The caches built from the old pixels go.
        MarkPixelsChanged();
        deviceCount_ = GetBitsChangedCount();
    }
    return pixels;
}

void DDImage::FillRect(const Rect& rect, const Color& color, DrawMode mode) {
    GpuDrawer* drawer = ReadyDrawer();
    if (!drawer) {
        MemoryImage::FillRect(rect, color, mode);
        return;
    }
    const Rect area = rect.Intersection({0, 0, width_, height_});
    if (color.alpha == 0 || area.IsEmpty()) return;
    drawer->FillRect(area, color);
    MarkDeviceDrew();
}

void DDImage::ClearRect(const Rect& rect) {
    GpuDrawer* drawer = ReadyDrawer();
    if (!drawer) {
        MemoryImage::ClearRect(rect);
        return;
    }
    const Rect area = rect.Intersection({0, 0, width_, height_});
    if (area.IsEmpty()) return;
    drawer->ClearRect(area);
    MarkDeviceDrew();
}

void DDImage::DrawLine(double x1, double y1, double x2, double y2, const Color& color,
                       DrawMode mode) {
    const int fromX = int(x1);
    const int fromY = int(y1);
    const int toX = int(x2);
    const int toY = int(y2);
    // Across or down the software path makes it a FillRect, which comes back here.
    GpuDrawer* drawer = fromX == toX || fromY == toY ? nullptr : ReadyDrawer();
    if (!drawer) {
        MemoryImage::DrawLine(x1, y1, x2, y2, color, mode);
        return;
    }
    if (color.alpha == 0) return;
    std::vector<Rect> pixels;
    detail::WalkLine(fromX, fromY, toX, toY, [&](int x, int y) {
        if (x >= 0 && y >= 0 && x < width_ && y < height_) pixels.push_back({x, y, 1, 1});
    });
    drawer->PlotLinePixels(pixels, color, mode);
    MarkDeviceDrew();
}

bool DDImage::BltOnDevice(Image& src, int x, int y, const Rect& srcRect, const Color& color,
                          DrawMode mode, bool mirrored) {
    auto* source = dynamic_cast<MemoryImage*>(&src);
    // The screen onto itself reads what it writes: software, on a copy.
    if (!source || source == this) return false;
    GpuDrawer* drawer = ReadyDrawer();
    if (!drawer) return false;
    source->SetDrawn(true);
    if (mode != DrawMode::Normal && mode != DrawMode::Additive) return true;
    // Hard edges are drawn in software: the device always blends.
    if (!mirrored && !BlendsAlpha() && mode == DrawMode::Normal) return false;
    detail::ClippedBlit clip;
    if (!detail::ClipBlit(srcRect, source->GetWidth(), source->GetHeight(), x, y, width_, height_,
                          mirrored, clip))
        return true;
    if (!drawer->Blt(*source, clip.to, clip.from, color, mode, mirrored)) return false;
    MarkDeviceDrew();
    return true;
}

bool DDImage::BlendsAlpha() const {
    return !display_ || !display_->IsAlphaOff();
}

void DDImage::Blt(Image& src, int x, int y, const Rect& srcRect, const Color& color,
                  DrawMode mode) {
    if (BltOnDevice(src, x, y, srcRect, color, mode, false)) return;
    // A copy of this image taken by the software path must hold the device's picture.
    GetPixels();
    MemoryImage::Blt(src, x, y, srcRect, color, mode);
}

bool DDImage::StretchOnDevice(Image& src, const Rect& destRect, const Rect& srcRect,
                              const Rect& clipRect, const Color& color, bool fastStretch) {
    auto* source = dynamic_cast<MemoryImage*>(&src);
    if (!source || source == this) return false;
    GpuDrawer* drawer = ReadyDrawer();
    if (!drawer) return false;
    source->SetDrawn(true);
    const Rect area = destRect.Intersection(clipRect).Intersection({0, 0, width_, height_});
    if (destRect.IsEmpty() || srcRect.IsEmpty() || area.IsEmpty()) return true;
    if (fastStretch) {
        // As in software, a colourised fast stretch draws nothing.
        if (!(color == kWhite)) return true;
        if (!drawer->StretchNearest(*source, destRect, srcRect, area, color)) return false;
        MarkDeviceDrew();
        return true;
    }
    // The software filter (a box filter when shrinking) would not come out of the
    // device's bilinear sampling: resample the visible part in software onto transparent
    // pixels, then blend that on the device.
    MemoryImage resampled;
    if (!resampled.Create(area.width, area.height)) return true;
    resampled.StretchBlt(
        *source, {destRect.x - area.x, destRect.y - area.y, destRect.width, destRect.height},
        srcRect, {0, 0, area.width, area.height}, color, DrawMode::Normal, false);
    const bool drawn = drawer->Blt(resampled, area, {0, 0, area.width, area.height}, kWhite,
                                   DrawMode::Normal, false);
    drawer->DropTexture(resampled);
    if (!drawn) return false;
    MarkDeviceDrew();
    return true;
}

void DDImage::StretchBlt(Image& src, const Rect& destRect, const Rect& srcRect,
                         const Rect& clipRect, const Color& color, DrawMode mode,
                         bool fastStretch) {
    if (StretchOnDevice(src, destRect, srcRect, clipRect, color, fastStretch)) return;
    GetPixels();
    MemoryImage::StretchBlt(src, destRect, srcRect, clipRect, color, mode, fastStretch);
}

void DDImage::BltFlipped(Image& src, int x, int y, const Rect& srcRect, const Color& color,
                         DrawMode mode) {
    if (BltOnDevice(src, x, y, srcRect, color, mode, true)) return;
    MemoryImage mirrored;
    Rect inside;
    if (!MirrorOf(src, srcRect, mirrored, inside)) return;
    // The mirrored source's right edge stays where srcRect's right edge would land.
    const int mirroredX = x + (srcRect.x + srcRect.width) - (inside.x + inside.width);
    Blt(mirrored, mirroredX, y + inside.y - srcRect.y, {0, 0, inside.width, inside.height}, color,
        mode);
    if (drawer_) drawer_->DropTexture(mirrored);
}

void DDImage::StretchBltFlipped(Image& src, const Rect& destRect, const Rect& srcRect,
                                const Rect& clipRect, const Color& color, DrawMode mode,
                                bool fastStretch) {
    MemoryImage mirrored;
    Rect inside;
    if (!MirrorOf(src, srcRect, mirrored, inside) || !(inside == srcRect)) return;
    StretchBlt(mirrored, destRect, {0, 0, inside.width, inside.height}, clipRect, color, mode,
               fastStretch);
    if (drawer_) drawer_->DropTexture(mirrored);
}

} // namespace Quilo
