// The SSE4.1 level of the blit kernels: four pixels per vector, widening moves and byte blends.
#include "graphics/blit/KernelTarget_internal.h"

#if defined(__x86_64__)

ZUBBOS_KERNEL_TARGET_BEGIN("sse4.1")
#include "graphics/blit/RowKernels_internal.h"
ZUBBOS_KERNEL_TARGET_END()

namespace Quilo::detail {

const KernelLevel& Sse41Kernels() {
    using P = Pixels128<Isa::Sse41>;
    static constexpr auto kBlits = BlitTableOf<P>();
    static const KernelLevel level{"sse4.1", [] { return __builtin_cpu_supports("sse4.1") != 0; },
                                   kBlits, ExpandKernel<P>, FillOverKernel<P>};
    return level;
}

} // namespace Quilo::detail

#endif
