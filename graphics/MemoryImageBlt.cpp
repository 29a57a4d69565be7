// MemoryImage::Blt: validates and clips once, describes the blit as a BltJob and runs
// the loop chosen for it.
#include "graphics/BlitClip_internal.h"
#include "graphics/BltLoops_internal.h"
#include "graphics/MemoryImage.h"

#include <typeinfo>

namespace Quilo {

namespace {

constexpr bool IsWhite(const Color& c) {
    return c == kWhite;
}

// sourceOpaque: every source pixel has alpha 255, so both white-colour blends copy it.
detail::BlendCase ChooseBlendCase(DrawMode mode, const Color& color, bool destHasAlpha,
                                  bool sourceOpaque, bool blendsAlpha) {
    if (mode == DrawMode::Additive)
        return IsWhite(color) ? detail::BlendCase::Additive : detail::BlendCase::AdditiveTinted;
    if (!IsWhite(color)) return detail::BlendCase::Tinted;
    if (sourceOpaque) return detail::BlendCase::Copy;
    if (!blendsAlpha) return detail::BlendCase::HardEdge;
    return destHasAlpha ? detail::BlendCase::WithAlpha : detail::BlendCase::OpaqueDest;
}

} // namespace

void MemoryImage::Blt(Image& src, int x, int y, const Rect& srcRect, const Color& color,
                      DrawMode mode) {
    // Most sources are plain memory images: the type test is much cheaper than the cast.
    auto* source = typeid(src) == typeid(MemoryImage) ? static_cast<MemoryImage*>(&src)
                                                      : dynamic_cast<MemoryImage*>(&src);
    if (!source) return;
    source->SetDrawn(true);
    if (mode != DrawMode::Normal && mode != DrawMode::Additive) return;
    if (source == this) {
        // Overlapping rows of one array would read pixels already written.
        MemoryImage copy(*this);
        Blt(copy, x, y, srcRect, color, mode);
        return;
    }

    detail::ClippedBlit clip;
    if (!detail::ClipBlit(srcRect, source->width_, source->height_, x, y, width_, height_, false,
                          clip))
        return;
    const Rect& from = clip.from;
    const Rect& to = clip.to;

    uint32_t* pixels = GetPixels();
    source->MaterialisePixels();
    detail::BltJob job;
    job.dst = pixels + size_t(to.y) * size_t(width_) + size_t(to.x);
    job.dstPitch = width_;
    job.alphaRuns =
        source->GetAlphaRuns() + size_t(from.y) * size_t(source->width_) + size_t(from.x);
    const size_t srcOffset = size_t(from.y) * size_t(source->width_) + size_t(from.x);
    // The kernels read a palettised source as plain words: looking each pixel up in the
    // palette on every blit cost more than the whole blit from plain words.
    if (source->colorTable_ && detail::FastBltLoopsEnabled()) {
        job.srcBits = source->GetExpandedColors() + srcOffset;
    } else if (source->colorTable_) {
        job.form = detail::SourceForm::Palette;
        job.palette = source->colorTable_.get();
        job.srcIndices = source->colorIndices_.get() + srcOffset;
    } else {
        job.srcBits = source->GetPixels() + srcOffset;
    }
    job.srcPitch = source->width_;
    job.width = to.width;
    job.height = to.height;
    // The flags tell the truth about the pixels only when no mode was forced on them.
    const bool sourceOpaque =
        !source->forcedMode_ && !source->hasAlpha_ && !source->hasTransparency_;
    job.blend =
        ChooseBlendCase(mode, color, hasAlpha_ || hasTransparency_, sourceOpaque, BlendsAlpha());
    job.color = color.ToPacked();
    job.sourceHasAlpha = source->hasAlpha_;
    detail::ChooseBltLoop(job)(job);
    MarkPixelsChanged();
}

} // namespace Quilo
