// The AVX2 level of the blit kernels: eight pixels per vector, palette expansion by gather.
#include "graphics/blit/KernelTarget_internal.h"

#if defined(__x86_64__)

ZUBBOS_KERNEL_TARGET_BEGIN("avx2")
#include "graphics/blit/RowKernels_internal.h"
ZUBBOS_KERNEL_TARGET_END()

namespace Quilo::detail {

const KernelLevel& Avx2Kernels() {
    using P = Pixels256<Isa::Avx2>;
    static constexpr auto kBlits = BlitTableOf<P>();
    static const KernelLevel level{"avx2", [] { return __builtin_cpu_supports("avx2") != 0; },
                                   kBlits, ExpandKernel<P>, FillOverKernel<P>};
    return level;
}

} // namespace Quilo::detail

#endif
