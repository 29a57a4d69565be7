/*
 * Chooses and runs the per-pixel loop of one blit. The generic loop reads each source pixel either
 * directly or through a palette and blends it onto the destination. On first use a table built
 * from the active kernel level holds a faster kernel for each blend case and source form, with the
 * generic loop where none exists. A global switch makes every choice the generic loop.
 */
#include "graphics/BltLoops_internal.h"

#include "graphics/PixelBlend_internal.h"
#include "graphics/blit/BlitKernels_internal.h"

#include <array>
#include <atomic>
#include <cstddef>

namespace Quilo::detail {

namespace {

// Atomic so it can be set and read from different threads.
std::atomic<bool> fastLoopsEnabled{true};

uint32_t BlendPixel(BlendCase blend, uint32_t src, uint32_t dst, uint32_t color,
                    bool sourceHasAlpha) {
    const uint32_t a = AlphaOf(src);
    switch (blend) {
    case BlendCase::Copy:
        return src;
    case BlendCase::OpaqueDest:
        // Alpha 0 keeps the destination, 255 takes the source whole, anything between blends.
        return a == 0 ? dst : a == 255 ? src : OverOpaque(src, a, dst);
    case BlendCase::WithAlpha:
        return a == 0 ? dst : OverWithAlpha(src, a, dst);
    case BlendCase::Tinted:
        return OverTinted(src, color, dst);
    case BlendCase::Additive:
        return AddPixel(src, dst, sourceHasAlpha);
    case BlendCase::AdditiveTinted:
        return AddTintedPixel(src, color, dst, sourceHasAlpha);
    case BlendCase::HardEdge:
        // Source alpha of 128 or more draws the pixel fully opaque, below that nothing.
        return a >= 128 ? src | 0xFF000000u : dst;
    }
    // Reached only for a value outside the enum.
    return dst;
}

} // namespace

void GenericBltLoop(const BltJob& job) {
    for (int y = 0; y < job.height; ++y) {
        // Pitches count pixels, not bytes; size_t keeps large offsets from overflowing int.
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
    // Looked up once per blend case and source form: a frame has hundreds of small blits.
    static const auto chosen = [] {
        std::array<std::array<BltLoop, kSourceForms>, kBlendCases> table{};
        const KernelLevel* level = ActiveKernelLevel();
        for (size_t blend = 0; blend < kBlendCases; ++blend)
            for (size_t form = 0; form < kSourceForms; ++form) {
                BltJob probe;
                probe.blend = BlendCase(blend);
                probe.form = SourceForm(form);
                const BltLoop kernel = level ? FindKernel(*level, probe) : nullptr;
                table[blend][form] = kernel ? kernel : GenericBltLoop;
            }
        return table;
    }();
    // Checked on every call, so the switch works after the table is built.
    if (!fastLoopsEnabled) return GenericBltLoop;
    return chosen[size_t(job.blend)][size_t(job.form)];
}

void SetFastBltLoopsEnabled(bool enabled) {
    fastLoopsEnabled = enabled;
}

bool FastBltLoopsEnabled() {
    return fastLoopsEnabled;
}

} // namespace Quilo::detail
