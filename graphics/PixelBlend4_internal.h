// Four pixels at a time of the blend onto an opaque destination (OverOpaque with its
// alpha 0 and 255 exits), for the blit loops where runs are too short to copy or skip as
// blocks. Every lane gives exactly what the one-pixel rule in PixelBlend_internal.h
// gives. SSE2 vectors where they exist (all x86-64), plain words elsewhere.
#pragma once

#include "graphics/PixelBlend_internal.h"

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Quilo::detail {

#if defined(__SSE2__)

using Pixels4 = __m128i;

inline Pixels4 Load4(const uint32_t* pixels) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels));
}
inline Pixels4 Make4(uint32_t p0, uint32_t p1, uint32_t p2, uint32_t p3) {
    return _mm_setr_epi32(int(p0), int(p1), int(p2), int(p3));
}
inline void Store4(uint32_t* pixels, Pixels4 four) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels), four);
}

// Per lane with source alpha a: a == 0 keeps dst, a == 255 takes src, otherwise each
// channel is (s·a + t·(256 − a)) >> 8 with alpha 255. Every product and their sum stay
// below 2^16 (at most 255·256), so 16-bit lanes hold them exactly.
inline Pixels4 OverOpaque4(Pixels4 src, Pixels4 dst) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i alpha = _mm_srli_epi32(src, 24);
    const __m128i keepDst = _mm_cmpeq_epi32(alpha, zero);
    const __m128i takeSrc = _mm_cmpeq_epi32(alpha, _mm_set1_epi32(255));
    const __m128i k256 = _mm_set1_epi16(256);
    const auto mixHalf = [&](__m128i s, __m128i t) {
        // Spread each pixel's alpha word over its four channel words.
        const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
        const __m128i sum =
            _mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(t, _mm_sub_epi16(k256, a)));
        return _mm_srli_epi16(sum, 8);
    };
    const __m128i low = mixHalf(_mm_unpacklo_epi8(src, zero), _mm_unpacklo_epi8(dst, zero));
    const __m128i high = mixHalf(_mm_unpackhi_epi8(src, zero), _mm_unpackhi_epi8(dst, zero));
    const __m128i mixed =
        _mm_or_si128(_mm_packus_epi16(low, high), _mm_set1_epi32(int(0xFF000000)));
    const __m128i chosen = _mm_or_si128(_mm_and_si128(takeSrc, src), _mm_and_si128(keepDst, dst));
    return _mm_or_si128(chosen, _mm_andnot_si128(_mm_or_si128(takeSrc, keepDst), mixed));
}

#else

struct Pixels4 {
    uint32_t lane[4];
};

inline Pixels4 Load4(const uint32_t* pixels) {
    return {{pixels[0], pixels[1], pixels[2], pixels[3]}};
}
inline Pixels4 Make4(uint32_t p0, uint32_t p1, uint32_t p2, uint32_t p3) {
    return {{p0, p1, p2, p3}};
}
inline void Store4(uint32_t* pixels, Pixels4 four) {
    for (int i = 0; i < 4; ++i)
        pixels[i] = four.lane[i];
}
inline Pixels4 OverOpaque4(Pixels4 src, Pixels4 dst) {
    for (int i = 0; i < 4; ++i) {
        const uint32_t a = AlphaOf(src.lane[i]);
        if (a != 0) dst.lane[i] = a == 255 ? src.lane[i] : OverOpaque(src.lane[i], a, dst.lane[i]);
    }
    return dst;
}

#endif

} // namespace Quilo::detail
