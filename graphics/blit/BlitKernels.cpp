/*
 * Lists the kernel levels built for this target, picks once the highest whose supported() test
 * passes, finds a level's row loop by blend case and source form, and summarises both in one line.
 */
#include "graphics/blit/BlitKernels_internal.h"

#include <array>

namespace Quilo::detail {

std::span<const KernelLevel> KernelLevels() {
#if defined(__x86_64__)
    static const std::array<KernelLevel, 4> levels{Sse2Kernels(), Ssse3Kernels(), Sse41Kernels(),
                                                   Avx2Kernels()};
    return levels;
#elif defined(__wasm_simd128__)
    static const std::array<KernelLevel, 1> levels{Simd128Kernels()};
    return levels;
#else
    return {};
#endif
}

const KernelLevel* ActiveKernelLevel() {
    // Runs on the first call only; levels come lowest first, so the last supported one wins, and
    // with none built in it stays null.
    static const KernelLevel* const active = [] {
        const KernelLevel* best = nullptr;
        for (const KernelLevel& level : KernelLevels())
            if (level.supported()) best = &level;
        return best;
    }();
    return active;
}

BltLoop FindKernel(const KernelLevel& level, const BltJob& job) {
    for (const BltKernel& kernel : level.blits)
        if (kernel.blend == job.blend && kernel.form == job.form) return kernel.loop;
    // No kernel in this level for that blend and form.
    return nullptr;
}

std::string DescribeKernelLevels() {
    std::string text = "cpu:";
    for (const KernelLevel& level : KernelLevels())
        if (level.supported()) text += std::string(" ") + level.name;
    const KernelLevel* active = ActiveKernelLevel();
    // With no active level the summary names the portable loops.
    return text + "; kernels: " + (active ? active->name : "portable");
}

} // namespace Quilo::detail
