/*
 * Turns runs of 8-bit palette indices into 32-bit words by table lookup. A portable loop reads
 * four indices per load; on x86-64 processors with AVX2, eight-wide gathers are used instead.
 * ExpandPalette picks one routine at its first call and reuses it after that.
 */
#include "graphics/PaletteExpand_internal.h"

#include <bit>
#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define ZUBBOS_HAVE_GATHER 1
#endif

namespace Quilo::detail {

void ExpandPalettePlain(uint32_t* dst, const uint8_t* indices, const uint32_t* palette,
                        int count) {
    int i = 0;
    // On little-endian machines the first index is the word's low byte, so bytes 3, 7, 9, 1 load
    // as 0x01090703. Elsewhere this loop never runs and the tail loop does every pixel.
    for (; std::endian::native == std::endian::little && i + 4 <= count; i += 4) {
        uint32_t four;
        std::memcpy(&four, indices + i, sizeof four);
        dst[i] = palette[four & 0xFF];
        dst[i + 1] = palette[(four >> 8) & 0xFF];
        dst[i + 2] = palette[(four >> 16) & 0xFF];
        dst[i + 3] = palette[four >> 24];
    }
    for (; i < count; ++i)
        dst[i] = palette[indices[i]];
}

namespace {

#ifdef ZUBBOS_HAVE_GATHER
// Eight indices widened to eight offsets, one gather from the 256-entry table.
__attribute__((target("avx2"))) void ExpandEight(uint32_t* dst, const uint8_t* indices,
                                                 const uint32_t* palette) {
    const __m128i eight = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(indices));
    const __m256i words = _mm256_i32gather_epi32(reinterpret_cast<const int*>(palette),
                                                 _mm256_cvtepu8_epi32(eight), 4);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), words);
}

// A run of at least eight ends with one more block of eight that overlaps the last,
// instead of a loop over the leftover pixels.
__attribute__((target("avx2"))) void ExpandPaletteGather(uint32_t* dst, const uint8_t* indices,
                                                         const uint32_t* palette, int count) {
    // Under eight pixels, the overlapping final block would start before dst.
    if (count < 8) {
        ExpandPalettePlain(dst, indices, palette, count);
        return;
    }
    for (int i = 0; i + 8 <= count; i += 8)
        ExpandEight(dst + i, indices + i, palette);
    // With count 13, the blocks cover 0..7 and then 5..12, so pixels 5..7 are rewritten with the
    // same words.
    if (count % 8 != 0) ExpandEight(dst + count - 8, indices + count - 8, palette);
}
#endif

using ExpandFunction = void (*)(uint32_t*, const uint8_t*, const uint32_t*, int);

ExpandFunction ChooseExpand() {
#ifdef ZUBBOS_HAVE_GATHER
    if (__builtin_cpu_supports("avx2")) return ExpandPaletteGather;
#endif
    return ExpandPalettePlain;
}

} // namespace

void ExpandPalette(uint32_t* dst, const uint8_t* indices, const uint32_t* palette, int count) {
    // This is a function-local static, so the processor check runs once, and C++ guarantees a
    // single initialisation even when first calls happen concurrently.
    static const ExpandFunction expand = ChooseExpand();
    expand(dst, indices, palette, count);
}

} // namespace Quilo::detail
