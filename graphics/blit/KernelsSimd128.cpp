// The WebAssembly level of the blit kernels, for the browser build: the SSE4.1 kernels'
// code, which Emscripten's SSE headers turn into WebAssembly's 128-bit SIMD instructions
// (four pixels per vector, the same widening moves, byte shuffles and byte blends). Every
// browser that runs the game has them (the page asks for WebAssembly SIMD), so it is the
// only level there. Built with -msimd128 -msse4.1 (cmake/Web.cmake).
#include "graphics/blit/BlitKernels_internal.h"

#if defined(__wasm_simd128__)

#include "graphics/blit/RowKernels_internal.h"

namespace Quilo::detail {

const KernelLevel& Simd128Kernels() {
    using P = Pixels128<Isa::Sse41>;
    static constexpr auto kBlits = BlitTableOf<P>();
    static const KernelLevel level{"simd128", [] { return true; }, kBlits, ExpandKernel<P>,
                                   FillOverKernel<P>};
    return level;
}

} // namespace Quilo::detail

#endif
