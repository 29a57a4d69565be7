// The SSE2 level of the blit kernels, the one every x86-64 processor runs: four pixels per
// vector. It is built with the program's own flags, so it needs no target region.
#include "graphics/blit/BlitKernels_internal.h"

#if defined(__x86_64__)

#include "graphics/blit/RowKernels_internal.h"

namespace Quilo::detail {

const KernelLevel& Sse2Kernels() {
    using P = Pixels128<Isa::Sse2>;
    static constexpr auto kBlits = BlitTableOf<P>();
    static const KernelLevel level{"sse2", [] { return true; }, kBlits, ExpandKernel<P>,
                                   FillOverKernel<P>};
    return level;
}

} // namespace Quilo::detail

#endif
