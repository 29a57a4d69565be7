// The row loops of the software Blt: a description of one clipped blit (BltJob), the
// fast loops (the processor's blit kernels, graphics/blit/BlitKernels_internal.h) chosen
// by blend case and source form, and the one generic per-pixel loop that every fast loop
// must match pixel for pixel. Internal to graphics; tests switch the fast loops off to
// compare.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Quilo::detail {

enum class BlendCase {
    Copy,           // white colour, a source whose every pixel is opaque: rows copied
    OpaqueDest,     // white colour onto a destination without alpha or transparency
    WithAlpha,      // white colour onto a destination with alpha or transparency
    Tinted,         // any other colour
    Additive,       // additive, white colour
    AdditiveTinted, // additive, any other colour
    HardEdge,       // white colour without blending: alpha 128 and up drawn opaque, the rest not
};

inline constexpr size_t kBlendCases = 7;

enum class SourceForm { Bits, Palette };
inline constexpr size_t kSourceForms = 2;

// One clipped blit: every pointer is at the top-left pixel of the blitted area and
// every pitch counts elements. The loops trust these values.
struct BltJob {
    uint32_t* dst = nullptr;
    int dstPitch = 0;
    SourceForm form = SourceForm::Bits;
    const uint32_t* srcBits = nullptr;   // form Bits
    const uint8_t* srcIndices = nullptr; // form Palette
    const uint32_t* palette = nullptr;   // form Palette
    int srcPitch = 0;
    const uint8_t* alphaRuns = nullptr; // always given, pitch srcPitch
    int width = 0;
    int height = 0;
    BlendCase blend = BlendCase::OpaqueDest;
    uint32_t color = 0xFFFFFFFF;
    bool sourceHasAlpha = false; // additive: scale by the source alpha
};

using BltLoop = void (*)(const BltJob&);

// The loop for the job: the active kernel level's, or the generic one when it has none
// or fast loops are switched off.
BltLoop ChooseBltLoop(const BltJob& job);
void GenericBltLoop(const BltJob& job);
// For tests: false makes ChooseBltLoop always return the generic loop (and blits read a
// palettised source through its palette, not its expanded colours).
void SetFastBltLoopsEnabled(bool enabled);
bool FastBltLoopsEnabled();

} // namespace Quilo::detail
