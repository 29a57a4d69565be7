// The row loops of the blit kernels, written once against the vector primitives of one
// level (P), and KernelsOf<P>(), the level's table of them keyed by blend case and source
// form. They write the same pixels as the generic loop in BltLoops.cpp; where a blend
// leaves transparent pixels alone, they skip them (and copy opaque ones) by the source's
// alpha runs in wide rows and by vector-wide groups in rows of sprite width. Same
// inclusion rules as VectorPixels_internal.h.
#pragma once

#include "graphics/BltLoops_internal.h"
#include "graphics/PixelBlend_internal.h"
#include "graphics/blit/BlitKernels_internal.h"
#include "graphics/blit/VectorBlend_internal.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace Quilo::detail {
namespace {

// Asks for the source and destination pixels (and, unless null, the run bytes, given at
// row y) of the row kPrefetchRows below row y of the job: rows lie in different pages,
// where the processor's own prefetching stops, and a small sprite's rows are over before
// it would have caught on.
constexpr int kPrefetchRows = 4;

void PrefetchRowBelow(const BltJob& job, int y, const uint8_t* runsOfRow) {
    if (y + kPrefetchRows >= job.height) return;
    const auto ask = [&job](const void* first, size_t elementSize) {
        const auto* bytes = static_cast<const char*>(first);
        _mm_prefetch(bytes, _MM_HINT_T0);
        _mm_prefetch(bytes + size_t(job.width - 1) * elementSize, _MM_HINT_T0);
    };
    const size_t srcBelow = size_t(y + kPrefetchRows) * size_t(job.srcPitch);
    ask(job.srcBits + srcBelow, sizeof(uint32_t));
    ask(job.dst + size_t(y + kPrefetchRows) * size_t(job.dstPitch), sizeof(uint32_t));
    if (runsOfRow) ask(runsOfRow + size_t(kPrefetchRows) * size_t(job.srcPitch), 1);
}

// One source row of plain pixels; Lanes<Q>(x) loads Q::kLanes of them. (Palettised
// sources come to the kernels as their expanded colours, MemoryImage::GetExpandedColors.)
template <class P> struct SourceRow {
    const uint32_t* pixels;
    uint32_t operator[](int x) const { return pixels[x]; }
    template <class Q> typename Q::Vec Lanes(int x) const { return Q::Load(pixels + x); }
    void CopyTo(uint32_t* dst, int x, int count) const { P::Copy(dst + x, pixels + x, count); }
};

// Every row of the job: blend(Q{}, src, x, dst) blends the Q::kLanes pixels from x on
// with the primitives Q (P, or P::Half for the last few pixels of a row), blendOne(src, x,
// dst) one pixel. With skipRuns, runs of alpha 0 are skipped and, with copyRuns too, runs
// of alpha 255 copied; a partly transparent pixel is blended with the pixels after it
// whatever their class (every blend rule here leaves alpha 0 and 255 exactly as the skip
// and the copy would), because the runs at a sprite's soft edges are a few pixels long and
// walking them one by one costs more than the blend.
//
// Each row asks for the row kPrefetchRows below it (PrefetchRowBelow).
template <class P, bool skipRuns, bool copyRuns, class Blend, class BlendOne>
void WalkRows(const BltJob& job, Blend blend, BlendOne blendOne) {
    using Half = typename P::Half;
    for (int y = 0; y < job.height; ++y) {
        const SourceRow<P> src{job.srcBits + size_t(y) * size_t(job.srcPitch)};
        const uint8_t* runs = job.alphaRuns + size_t(y) * size_t(job.srcPitch);
        uint32_t* dst = job.dst + size_t(y) * size_t(job.dstPitch);
        PrefetchRowBelow(job, y, skipRuns ? runs : nullptr);
        for (int x = 0; x < job.width;) {
            const int left = job.width - x;
            if constexpr (skipRuns) {
                const uint32_t a = AlphaOf(src[x]);
                if (a == 0 || (copyRuns && a == 255)) {
                    // A run byte counts at most 255, so only a byte of 255 can be part of a
                    // longer run: while the byte at the counted run's last pixel is above
                    // 1, the run goes on. Runs never cross the source row's end, so every
                    // byte read is in the row. (Sprite rows are shorter than 255: their
                    // walk does not wait for a second byte.)
                    int run = runs[x];
                    if (run == 255)
                        while (run < left && runs[x + run - 1] > 1)
                            run += runs[x + run];
                    run = std::min(run, left);
                    if (a == 255) src.CopyTo(dst, x, run);
                    x += run;
                    continue;
                }
            }
            if (left >= P::kLanes) {
                blend(P{}, src, x, dst);
                x += P::kLanes;
            } else if (left >= Half::kLanes) {
                blend(Half{}, src, x, dst);
                x += Half::kLanes;
            } else {
                blendOne(src, x, dst);
                ++x;
            }
        }
    }
}

// Rows of sprite width by vector-wide groups of pixels at fixed places: a group whose
// pixels are all transparent is skipped, with copyOpaque one whose pixels are all opaque
// copied, any other blended (blend and blendOne take every alpha). Unlike the run walk,
// where the next run's place is known only once its run byte is read, every group's place
// is known in advance, so the processor fetches the rows of a small sprite ahead instead
// of waiting for each run in turn.
template <class P, bool copyOpaque, class Blend, class BlendOne>
void WalkGroups(const BltJob& job, Blend blend, BlendOne blendOne) {
    using Half = typename P::Half;
    const auto classify = [](auto q, auto pixels) {
        using Q = decltype(q);
        const auto alpha = Q::Shr24x32(pixels);
        if (Q::AllSet(Q::Eq32(alpha, Q::Splat32(0)))) return 0;
        if (copyOpaque && Q::AllSet(Q::Eq32(alpha, Q::Splat32(255)))) return 1;
        return 2;
    };
    const auto group = [&](auto q, const SourceRow<P>& src, int x, uint32_t* dst) {
        using Q = decltype(q);
        const auto pixels = src.template Lanes<Q>(x);
        switch (classify(q, pixels)) {
        case 0:
            break;
        case 1:
            Q::Store(dst + x, pixels);
            break;
        default:
            blend(q, src, x, dst);
        }
    };
    for (int y = 0; y < job.height; ++y) {
        const SourceRow<P> src{job.srcBits + size_t(y) * size_t(job.srcPitch)};
        uint32_t* dst = job.dst + size_t(y) * size_t(job.dstPitch);
        PrefetchRowBelow(job, y, nullptr);
        int x = 0;
        for (; x + P::kLanes <= job.width; x += P::kLanes)
            group(P{}, src, x, dst);
        if (x + Half::kLanes <= job.width) {
            group(Half{}, src, x, dst);
            x += Half::kLanes;
        }
        for (; x < job.width; ++x)
            blendOne(src, x, dst);
    }
}

template <class P> void CopyKernel(const BltJob& job) {
    // Long rows go to the C library's string move, which outruns a loop of vector moves
    // there (for the short rows of sprites the call costs more than it saves).
    constexpr int kLongRow = 256;
    if (job.width >= kLongRow) {
        const size_t rowBytes = size_t(job.width) * sizeof(uint32_t);
        if (job.srcPitch == job.width && job.dstPitch == job.width) {
            std::memcpy(job.dst, job.srcBits, rowBytes * size_t(job.height));
            return;
        }
        for (int y = 0; y < job.height; ++y)
            std::memcpy(job.dst + size_t(y) * size_t(job.dstPitch),
                        job.srcBits + size_t(y) * size_t(job.srcPitch), rowBytes);
        return;
    }
    for (int y = 0; y < job.height; ++y)
        P::Copy(job.dst + size_t(y) * size_t(job.dstPitch),
                job.srcBits + size_t(y) * size_t(job.srcPitch), job.width);
}

// Rows of sprite width (glyphs, cels) go by groups; wider rows (panels, whole pictures),
// whose runs are long enough that walking them pays, by the runs, skipping transparent
// runs and with copyOpaque copying opaque ones.
constexpr int kWidestGroupWalk = 128;

template <class P, bool copyOpaque, class Blend, class BlendOne>
void WalkSkipping(const BltJob& job, Blend blend, BlendOne blendOne) {
    if (job.width <= kWidestGroupWalk)
        WalkGroups<P, copyOpaque>(job, blend, blendOne);
    else
        WalkRows<P, true, copyOpaque>(job, blend, blendOne);
}

template <class P> void OpaqueDestKernel(const BltJob& job) {
    WalkSkipping<P, true>(
        job,
        [](auto q, const auto& src, int x, uint32_t* dst) {
            using Q = decltype(q);
            Q::Store(dst + x, OverOpaqueV<Q>(src.template Lanes<Q>(x), Q::Load(dst + x)));
        },
        [](const auto& src, int x, uint32_t* dst) {
            const uint32_t a = AlphaOf(src[x]);
            dst[x] = a == 0 ? dst[x] : a == 255 ? src[x] : OverOpaque(src[x], a, dst[x]);
        });
}

template <class P> void WithAlphaKernel(const BltJob& job) {
    WalkSkipping<P, true>(
        job,
        [](auto q, const auto& src, int x, uint32_t* dst) {
            using Q = decltype(q);
            Q::Store(dst + x, OverWithAlphaV<Q>(src.template Lanes<Q>(x), Q::Load(dst + x)));
        },
        [](const auto& src, int x, uint32_t* dst) {
            const uint32_t a = AlphaOf(src[x]);
            if (a != 0) dst[x] = OverWithAlpha(src[x], a, dst[x]);
        });
}

template <class P> void TintedKernel(const BltJob& job) {
    const uint32_t tintAlpha = AlphaOf(job.color);
    const uint64_t tintWords =
        uint64_t(RedOf(job.color)) << 32 | uint64_t(GreenOf(job.color)) << 16 | BlueOf(job.color);
    WalkSkipping<P, false>(
        job,
        [&](auto q, const auto& src, int x, uint32_t* dst) {
            using Q = decltype(q);
            Q::Store(dst + x, OverTintedV<Q>(src.template Lanes<Q>(x), Q::Load(dst + x),
                                             Q::Splat32(tintAlpha), Q::SplatWords(tintWords)));
        },
        [&job](const auto& src, int x, uint32_t* dst) {
            dst[x] = OverTinted(src[x], job.color, dst[x]);
        });
}

template <class P, bool tinted> void AdditiveKernel(const BltJob& job) {
    // The per-channel factor of AddTintedPixel, colour alpha · channel / 255.
    const auto factor = [&job](uint32_t channel) {
        return uint64_t(AlphaOf(job.color) * channel / 255);
    };
    const uint64_t factors = factor(RedOf(job.color)) << 32 | factor(GreenOf(job.color)) << 16 |
                             factor(BlueOf(job.color));
    const bool useSourceAlpha = job.sourceHasAlpha;
    WalkRows<P, false, false>(
        job,
        [&](auto q, const auto& src, int x, uint32_t* dst) {
            using Q = decltype(q);
            Q::Store(dst + x, AddV<Q, tinted>(src.template Lanes<Q>(x), Q::Load(dst + x),
                                              Q::SplatWords(factors), useSourceAlpha));
        },
        [&job](const auto& src, int x, uint32_t* dst) {
            if constexpr (tinted)
                dst[x] = AddTintedPixel(src[x], job.color, dst[x], job.sourceHasAlpha);
            else
                dst[x] = AddPixel(src[x], dst[x], job.sourceHasAlpha);
        });
}

// FillRect's blend of one colour with alpha 1..254 over a row.
template <class P> void FillOverKernel(uint32_t* row, int count, uint32_t color) {
    const auto source = P::Splat32(color);
    int x = 0;
    for (; x + P::kLanes <= count; x += P::kLanes)
        P::Store(row + x, OverWithAlphaV<P>(source, P::Load(row + x)));
    for (; x < count; ++x)
        row[x] = OverWithAlpha(color, AlphaOf(color), row[x]);
}

template <class P>
void ExpandKernel(uint32_t* dst, const uint8_t* indices, const uint32_t* palette, int count) {
    P::Expand(dst, indices, palette, count);
}

template <class P> constexpr std::array<BltKernel, 6> BlitTableOf() {
    using enum BlendCase;
    return {{
        {Copy, SourceForm::Bits, CopyKernel<P>},
        {OpaqueDest, SourceForm::Bits, OpaqueDestKernel<P>},
        {WithAlpha, SourceForm::Bits, WithAlphaKernel<P>},
        {Tinted, SourceForm::Bits, TintedKernel<P>},
        {Additive, SourceForm::Bits, AdditiveKernel<P, false>},
        {AdditiveTinted, SourceForm::Bits, AdditiveKernel<P, true>},
    }};
}

} // namespace
} // namespace Quilo::detail
