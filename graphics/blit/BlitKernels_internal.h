// The processor-specific blit kernels: for each instruction-set level built in (SSE2,
// SSSE3, SSE4.1, AVX2 on x86-64; WebAssembly's SIMD in the browser) a table of row loops
// keyed by blend case and source form, like the portable table in BltLoops.cpp, plus the
// level's palette expansion and alpha fill. The level is chosen once, at the first use, as
// the best the processor offers; SSE2, which every x86-64 processor has, is the fallback.
// Each level is checked pixel for pixel against the generic loop. Internal to graphics.
#pragma once

#include "graphics/BltLoops_internal.h"

#include <cstdint>
#include <span>
#include <string>

namespace Quilo::detail {

struct BltKernel {
    BlendCase blend;
    SourceForm form;
    BltLoop loop;
};

struct KernelLevel {
    const char* name; // "sse2", "ssse3", "sse4.1", "avx2", "simd128"
    bool (*supported)();
    std::span<const BltKernel> blits;
    // dst[i] = palette[indices[i]] for i in [0, count).
    void (*expandPalette)(uint32_t* dst, const uint8_t* indices, const uint32_t* palette,
                          int count);
    // row[i] = OverWithAlpha(color, alpha of color, row[i]) for i in [0, count); the
    // colour's alpha is 1..254.
    void (*fillOver)(uint32_t* row, int count, uint32_t color);
};

// Every level built into the program, lowest first, whether this processor runs it or not
// (none on processors other than x86-64 and WebAssembly with SIMD).
std::span<const KernelLevel> KernelLevels();
// The best level this processor runs, or null when none is built in.
const KernelLevel* ActiveKernelLevel();
// The kernel of level for the job, or null when the level has none for it.
BltLoop FindKernel(const KernelLevel& level, const BltJob& job);
// "cpu: sse2 ssse3 sse4.1 avx2; kernels: avx2", for benchmark and log lines.
std::string DescribeKernelLevels();

// The tables of the levels, each built in its own file for its own instruction set.
const KernelLevel& Sse2Kernels();
const KernelLevel& Ssse3Kernels();
const KernelLevel& Sse41Kernels();
const KernelLevel& Avx2Kernels();
const KernelLevel& Simd128Kernels();

} // namespace Quilo::detail
