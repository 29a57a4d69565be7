// For the files of the kernel levels above SSE2: every standard header the kernels use,
// then ZUBBOS_KERNEL_TARGET_BEGIN("avx2") ... ZUBBOS_KERNEL_TARGET_END() around the
// inclusion of RowKernels_internal.h, so that the kernels, and only they, are built for
// that instruction set (GCC and Clang spell the region differently). Whatever the level
// file defines after the region runs on every processor.
#pragma once

#include "graphics/BltLoops_internal.h"
#include "graphics/PixelBlend_internal.h"
#include "graphics/blit/BlitKernels_internal.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <immintrin.h>
#include <type_traits>

#define ZUBBOS_KERNEL_PRAGMA(text) _Pragma(#text)
#if defined(__clang__)
#define ZUBBOS_KERNEL_TARGET_BEGIN(isa)                                                            \
    ZUBBOS_KERNEL_PRAGMA(clang attribute push(__attribute__((target(isa))), apply_to = function))
#define ZUBBOS_KERNEL_TARGET_END() ZUBBOS_KERNEL_PRAGMA(clang attribute pop)
#else
#define ZUBBOS_KERNEL_TARGET_BEGIN(isa)                                                            \
    ZUBBOS_KERNEL_PRAGMA(GCC push_options) ZUBBOS_KERNEL_PRAGMA(GCC target(isa))
#define ZUBBOS_KERNEL_TARGET_END() ZUBBOS_KERNEL_PRAGMA(GCC pop_options)
#endif
