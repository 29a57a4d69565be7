#include "graphics/BltLoops_internal.h"

#include "graphics/PaletteExpand_internal.h"
#include "graphics/PixelBlend4_internal.h"
#include "graphics/PixelBlend_internal.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace Quilo::detail {

namespace {

std::atomic<bool> fastLoopsEnabled{true};

uint32_t BlendPixel(BlendCase blend, uint32_t src, uint32_t dst, uint32_t color,
                    bool sourceHasAlpha) {
    const uint32_t a = AlphaOf(src);
    switch (blend) {
    case BlendCase::OpaqueDest:
        return a == 0 ? dst : a == 255 ? src : OverOpaque(src, a, dst);
    case BlendCase::WithAlpha:
        return a == 0 ? dst : OverWithAlpha(src, a, dst);
    case BlendCase::Tinted:
        return OverTinted(src, color, dst);
    case BlendCase::Additive:
        return AddPixel(src, dst, sourceHasAlpha);
    case BlendCase::AdditiveTinted:
        return AddTintedPixel(src, color, dst, sourceHasAlpha);
    }
    return dst;
}

// Reads source pixels of one row in either form.
struct BitsRow {
    const uint32_t* pixels;
    uint32_t operator[](int x) const { return pixels[x]; }
    Pixels4 Four(int x) const { return Load4(pixels + x); }
    void CopyTo(uint32_t* dst, int x, int count) const {
        std::memcpy(dst + x, pixels + x, size_t(count) * sizeof(uint32_t));
    }
};

struct PaletteRow {
    const uint8_t* indices;
    const uint32_t* palette;
    uint32_t operator[](int x) const { return palette[indices[x]]; }
    Pixels4 Four(int x) const {
        return Make4(palette[indices[x]], palette[indices[x + 1]], palette[indices[x + 2]],
                     palette[indices[x + 3]]);
    }
    void CopyTo(uint32_t* dst, int x, int count) const {
        ExpandPalette(dst + x, indices + x, palette, count);
    }
};

template <SourceForm form> auto SourceRow(const BltJob& job, int y) {
    if constexpr (form == SourceForm::Bits)
        return BitsRow{job.srcBits + size_t(y) * size_t(job.srcPitch)};
    else
        return PaletteRow{job.srcIndices + size_t(y) * size_t(job.srcPitch), job.palette};
}

// Calls rowLoop(source row, alpha runs, destination row) for every row of the job.
template <SourceForm form, typename RowLoop> void ForEachRow(const BltJob& job, RowLoop rowLoop) {
    for (int y = 0; y < job.height; ++y)
        rowLoop(SourceRow<form>(job, y), job.alphaRuns + size_t(y) * size_t(job.srcPitch),
                job.dst + size_t(y) * size_t(job.dstPitch));
}

// Onto an opaque destination: opaque runs are copied as blocks and transparent runs
// skipped; a partly transparent pixel is blended with the three after it, whatever
// their class, because the runs at a sprite's soft edges are a few pixels long and
// walking them one by one costs more than the blend.
template <SourceForm form> void OpaqueDestLoop(const BltJob& job) {
    ForEachRow<form>(job, [&job](const auto& src, const uint8_t* runs, uint32_t* dst) {
        for (int x = 0; x < job.width;) {
            const uint32_t a = AlphaOf(src[x]);
            const int left = job.width - x;
            if (a == 255 || a == 0) {
                const int run = std::min(int(runs[x]), left);
                if (a == 255) src.CopyTo(dst, x, run);
                x += run;
            } else if (left >= 4) {
                Store4(dst + x, OverOpaque4(src.Four(x), Load4(dst + x)));
                x += 4;
            } else {
                dst[x] = OverOpaque(src[x], a, dst[x]);
                ++x;
            }
        }
    });
}

// Onto a destination with alpha: walks the alpha runs; opaque runs are copied as
// blocks, transparent runs skipped and the pixels of partly transparent runs blended one
// by one.
template <SourceForm form> void WithAlphaLoop(const BltJob& job) {
    ForEachRow<form>(job, [&job](const auto& src, const uint8_t* runs, uint32_t* dst) {
        for (int x = 0; x < job.width;) {
            const int run = std::min(int(runs[x]), job.width - x);
            const uint32_t a = AlphaOf(src[x]);
            if (a == 255) {
                src.CopyTo(dst, x, run);
            } else if (a != 0) {
                for (int i = x; i < x + run; ++i)
                    dst[i] = OverWithAlpha(src[i], AlphaOf(src[i]), dst[i]);
            }
            x += run;
        }
    });
}

template <SourceForm form> void TintedLoop(const BltJob& job) {
    ForEachRow<form>(job, [&job](const auto& src, const uint8_t* runs, uint32_t* dst) {
        for (int x = 0; x < job.width;) {
            const int run = std::min(int(runs[x]), job.width - x);
            if (AlphaOf(src[x]) != 0)
                for (int i = x; i < x + run; ++i)
                    dst[i] = OverTinted(src[i], job.color, dst[i]);
            x += run;
        }
    });
}

template <SourceForm form, bool tinted> void AdditiveLoop(const BltJob& job) {
    ForEachRow<form>(job, [&job](const auto& src, const uint8_t*, uint32_t* dst) {
        for (int x = 0; x < job.width; ++x) {
            if constexpr (tinted)
                dst[x] = AddTintedPixel(src[x], job.color, dst[x], job.sourceHasAlpha);
            else
                dst[x] = AddPixel(src[x], dst[x], job.sourceHasAlpha);
        }
    });
}

struct FastBltPath {
    BlendCase blend;
    SourceForm form;
    BltLoop loop;
};

constexpr FastBltPath kFastBltPaths[] = {
    {BlendCase::OpaqueDest, SourceForm::Bits, OpaqueDestLoop<SourceForm::Bits>},
    {BlendCase::OpaqueDest, SourceForm::Palette, OpaqueDestLoop<SourceForm::Palette>},
    {BlendCase::WithAlpha, SourceForm::Bits, WithAlphaLoop<SourceForm::Bits>},
    {BlendCase::WithAlpha, SourceForm::Palette, WithAlphaLoop<SourceForm::Palette>},
    {BlendCase::Tinted, SourceForm::Bits, TintedLoop<SourceForm::Bits>},
    {BlendCase::Tinted, SourceForm::Palette, TintedLoop<SourceForm::Palette>},
    {BlendCase::Additive, SourceForm::Bits, AdditiveLoop<SourceForm::Bits, false>},
    {BlendCase::Additive, SourceForm::Palette, AdditiveLoop<SourceForm::Palette, false>},
    {BlendCase::AdditiveTinted, SourceForm::Bits, AdditiveLoop<SourceForm::Bits, true>},
    {BlendCase::AdditiveTinted, SourceForm::Palette, AdditiveLoop<SourceForm::Palette, true>},
};

} // namespace

void GenericBltLoop(const BltJob& job) {
    for (int y = 0; y < job.height; ++y) {
        uint32_t* dst = job.dst + size_t(y) * size_t(job.dstPitch);
        const size_t row = size_t(y) * size_t(job.srcPitch);
        for (int x = 0; x < job.width; ++x) {
            const uint32_t src = job.form == SourceForm::Bits
                                     ? job.srcBits[row + size_t(x)]
                                     : job.palette[job.srcIndices[row + size_t(x)]];
            dst[x] = BlendPixel(job.blend, src, dst[x], job.color, job.sourceHasAlpha);
        }
    }
}

BltLoop ChooseBltLoop(const BltJob& job) {
    if (fastLoopsEnabled)
        for (const FastBltPath& path : kFastBltPaths)
            if (path.blend == job.blend && path.form == job.form) return path.loop;
    return GenericBltLoop;
}

void SetFastBltLoopsEnabled(bool enabled) {
    fastLoopsEnabled = enabled;
}

} // namespace Quilo::detail
