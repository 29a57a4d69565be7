// The SSSE3 level of the blit kernels: four pixels per vector, alpha spread by byte shuffles.
#include "graphics/blit/KernelTarget_internal.h"

#if defined(__x86_64__)

ZUBBOS_KERNEL_TARGET_BEGIN("ssse3")
#include "graphics/blit/RowKernels_internal.h"
ZUBBOS_KERNEL_TARGET_END()

namespace Quilo::detail {

const KernelLevel& Ssse3Kernels() {
    using P = Pixels128<Isa::Ssse3>;
    static constexpr auto kBlits = BlitTableOf<P>();
    static const KernelLevel level{"ssse3", [] { return __builtin_cpu_supports("ssse3") != 0; },
                                   kBlits, ExpandKernel<P>, FillOverKernel<P>};
    return level;
}

} // namespace Quilo::detail

#endif
