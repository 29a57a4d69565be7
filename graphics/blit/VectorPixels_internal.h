// Vector primitives over packed 0xAARRGGBB pixels for the blit kernels, one struct per
// instruction-set level: Pixels128<isa> holds four pixels (SSE2, SSSE3, SSE4.1),
// Pixels256<Isa::Avx2> eight (AVX2). The blend rules (VectorBlend_internal.h) and row loops
// (RowKernels_internal.h) are written once against these. Include only from a kernel file,
// after its standard headers and inside the region compiled for its level: everything here
// has internal linkage, so no copy built for a higher level can stand in for a lower one's.
#pragma once

#include <cstdint>
#include <cstring>
#include <immintrin.h>
#include <type_traits>

namespace Quilo::detail {
namespace {

enum class Isa { Sse2, Ssse3, Sse41, Avx2 };

template <Isa isa> struct Pixels128 {
    using Vec = __m128i;
    static constexpr int kLanes = 4;
    // The narrower vector for the last pixels of a row: none narrower here.
    using Half = Pixels128;

    static Vec Load(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const Vec*>(p)); }
    static void Store(uint32_t* p, Vec v) { _mm_storeu_si128(reinterpret_cast<Vec*>(p), v); }
    // dst[i] = src[i] for i in [0, count). Not memcpy: for the short runs of sprites the
    // call (or the string move a compiler puts in its place) costs more than the run, and
    // for long ones the C library's string move slows down when source and destination
    // are differently aligned within a cache line, as images often are.
    static void Copy(uint32_t* dst, const uint32_t* src, int count) {
        int i = 0;
        for (; i + kLanes <= count; i += kLanes)
            Store(dst + i, Load(src + i));
        if (i == count) return;
        // The last block overlaps the one before: it writes the same words again.
        if (count >= kLanes) {
            Store(dst + count - kLanes, Load(src + count - kLanes));
        } else if constexpr (!std::is_same_v<Half, Pixels128<isa>>) {
            Half::Copy(dst + i, src + i, count - i);
        } else {
            for (; i < count; ++i)
                dst[i] = src[i];
        }
    }
    // dst[i] = palette[indices[i]], four indices per load.
    static void Expand(uint32_t* dst, const uint8_t* indices, const uint32_t* palette, int count) {
        int i = 0;
        for (; i + 4 <= count; i += 4) {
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

    static Vec Splat32(uint32_t v) { return _mm_set1_epi32(int(v)); }
    // The same four 16-bit words for every pixel (blue, green, red, alpha order).
    static Vec SplatWords(uint64_t words) { return _mm_set1_epi64x(int64_t(words)); }
    static Vec And(Vec a, Vec b) { return _mm_and_si128(a, b); }
    static Vec Or(Vec a, Vec b) { return _mm_or_si128(a, b); }
    static Vec Add32(Vec a, Vec b) { return _mm_add_epi32(a, b); }
    static Vec Sub32(Vec a, Vec b) { return _mm_sub_epi32(a, b); }
    static Vec Eq32(Vec a, Vec b) { return _mm_cmpeq_epi32(a, b); }
    // Every bit of the mask set.
    static bool AllSet(Vec mask) { return _mm_movemask_epi8(mask) == 0xFFFF; }
    static Vec Shr8x32(Vec v) { return _mm_srli_epi32(v, 8); }
    static Vec Shr24x32(Vec v) { return _mm_srli_epi32(v, 24); }
    static Vec Shl24x32(Vec v) { return _mm_slli_epi32(v, 24); }
    // Larger of two lanes below 2^15.
    static Vec Max32(Vec a, Vec b) { return _mm_max_epi16(a, b); }
    // num / den per 32-bit lane, rounded toward zero, for num < 2^24 and 0 < den < 2^24:
    // single-precision division is then exact enough that truncation gives the integer
    // quotient (see Div255 and the tests that run every case).
    static Vec DivTrunc32(Vec num, Vec den) {
        return _mm_cvttps_epi32(_mm_div_ps(_mm_cvtepi32_ps(num), _mm_cvtepi32_ps(den)));
    }

    static Vec Add16(Vec a, Vec b) { return _mm_add_epi16(a, b); }
    static Vec Sub16(Vec a, Vec b) { return _mm_sub_epi16(a, b); }
    static Vec MulLo16(Vec a, Vec b) { return _mm_mullo_epi16(a, b); }
    static Vec MulHi16(Vec a, Vec b) { return _mm_mulhi_epu16(a, b); }
    static Vec Shr8x16(Vec v) { return _mm_srli_epi16(v, 8); }
    static Vec Shl8x16(Vec v) { return _mm_slli_epi16(v, 8); }
    static Vec AddSat8(Vec a, Vec b) { return _mm_adds_epu8(a, b); }

    // The bytes of the first / last two pixels widened to 16-bit words, and back.
    static Vec Low16(Vec v) {
        if constexpr (isa >= Isa::Sse41)
            return _mm_cvtepu8_epi16(v);
        else
            return _mm_unpacklo_epi8(v, _mm_setzero_si128());
    }
    static Vec High16(Vec v) { return _mm_unpackhi_epi8(v, _mm_setzero_si128()); }
    static Vec Narrow(Vec low, Vec high) { return _mm_packus_epi16(low, high); }
    // Each of the first / last two pixels' alpha byte as all four of its 16-bit words.
    static Vec AlphaLow16(Vec v) {
        if constexpr (isa >= Isa::Ssse3)
            return _mm_shuffle_epi8(
                v, _mm_setr_epi8(3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1));
        else
            return _mm_shufflehi_epi16(_mm_shufflelo_epi16(Low16(v), 0xFF), 0xFF);
    }
    static Vec AlphaHigh16(Vec v) {
        if constexpr (isa >= Isa::Ssse3)
            return _mm_shuffle_epi8(
                v, _mm_setr_epi8(11, -1, 11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1));
        else
            return _mm_shufflehi_epi16(_mm_shufflelo_epi16(High16(v), 0xFF), 0xFF);
    }
    // Per byte: mask's byte set (all ones) takes ifSet, else ifClear. Masks here are
    // whole 32-bit lanes of ones or zeros.
    static Vec Select(Vec mask, Vec ifSet, Vec ifClear) {
        if constexpr (isa >= Isa::Sse41)
            return _mm_blendv_epi8(ifClear, ifSet, mask);
        else
            return _mm_or_si128(_mm_and_si128(mask, ifSet), _mm_andnot_si128(mask, ifClear));
    }
};

#if defined(__x86_64__)
// A template only so that files built for lower levels, which include this header too,
// never see its members. (Only x86-64 has the 256-bit type at all: the browser build's
// SSE headers have none.)
template <Isa isa> struct Pixels256 {
    static_assert(isa == Isa::Avx2);
    using Vec = __m256i;
    static constexpr int kLanes = 8;
    using Half = Pixels128<Isa::Sse41>;

    static Vec Load(const uint32_t* p) {
        return _mm256_loadu_si256(reinterpret_cast<const Vec*>(p));
    }
    static void Store(uint32_t* p, Vec v) { _mm256_storeu_si256(reinterpret_cast<Vec*>(p), v); }
    static void Copy(uint32_t* dst, const uint32_t* src, int count) {
        int i = 0;
        for (; i + kLanes <= count; i += kLanes)
            Store(dst + i, Load(src + i));
        if (i == count) return;
        // The last block overlaps the one before: it writes the same words again.
        if (count >= kLanes) {
            Store(dst + count - kLanes, Load(src + count - kLanes));
        } else {
            Half::Copy(dst + i, src + i, count - i);
        }
    }
    // dst[i] = palette[indices[i]]: eight indices widened to offsets, one gather from
    // the 256-entry table.
    static Vec Gather(const uint8_t* indices, const uint32_t* palette) {
        const __m128i eight = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(indices));
        return _mm256_i32gather_epi32(reinterpret_cast<const int*>(palette),
                                      _mm256_cvtepu8_epi32(eight), 4);
    }
    // A run of at least eight ends with one more block of eight that overlaps the last,
    // instead of a loop over the leftover pixels.
    static void Expand(uint32_t* dst, const uint8_t* indices, const uint32_t* palette, int count) {
        if (count < 8) {
            Half::Expand(dst, indices, palette, count);
            return;
        }
        for (int i = 0; i + 8 <= count; i += 8)
            Store(dst + i, Gather(indices + i, palette));
        if (count % 8 != 0) Store(dst + count - 8, Gather(indices + count - 8, palette));
    }

    static Vec Splat32(uint32_t v) { return _mm256_set1_epi32(int(v)); }
    static Vec SplatWords(uint64_t words) { return _mm256_set1_epi64x(int64_t(words)); }
    static Vec And(Vec a, Vec b) { return _mm256_and_si256(a, b); }
    static Vec Or(Vec a, Vec b) { return _mm256_or_si256(a, b); }
    static Vec Add32(Vec a, Vec b) { return _mm256_add_epi32(a, b); }
    static Vec Sub32(Vec a, Vec b) { return _mm256_sub_epi32(a, b); }
    static Vec Eq32(Vec a, Vec b) { return _mm256_cmpeq_epi32(a, b); }
    static bool AllSet(Vec mask) { return _mm256_movemask_epi8(mask) == -1; }
    static Vec Shr8x32(Vec v) { return _mm256_srli_epi32(v, 8); }
    static Vec Shr24x32(Vec v) { return _mm256_srli_epi32(v, 24); }
    static Vec Shl24x32(Vec v) { return _mm256_slli_epi32(v, 24); }
    static Vec Max32(Vec a, Vec b) { return _mm256_max_epi32(a, b); }
    static Vec DivTrunc32(Vec num, Vec den) {
        return _mm256_cvttps_epi32(_mm256_div_ps(_mm256_cvtepi32_ps(num), _mm256_cvtepi32_ps(den)));
    }

    static Vec Add16(Vec a, Vec b) { return _mm256_add_epi16(a, b); }
    static Vec Sub16(Vec a, Vec b) { return _mm256_sub_epi16(a, b); }
    static Vec MulLo16(Vec a, Vec b) { return _mm256_mullo_epi16(a, b); }
    static Vec MulHi16(Vec a, Vec b) { return _mm256_mulhi_epu16(a, b); }
    static Vec Shr8x16(Vec v) { return _mm256_srli_epi16(v, 8); }
    static Vec Shl8x16(Vec v) { return _mm256_slli_epi16(v, 8); }
    static Vec AddSat8(Vec a, Vec b) { return _mm256_adds_epu8(a, b); }

    // Unpacking and packing work within each 128-bit half, so Narrow(Low16, High16)
    // puts every pixel back where it was.
    static Vec Low16(Vec v) { return _mm256_unpacklo_epi8(v, _mm256_setzero_si256()); }
    static Vec High16(Vec v) { return _mm256_unpackhi_epi8(v, _mm256_setzero_si256()); }
    static Vec Narrow(Vec low, Vec high) { return _mm256_packus_epi16(low, high); }
    static Vec AlphaLow16(Vec v) {
        return _mm256_shuffle_epi8(v, _mm256_setr_epi8(3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7,
                                                       -1, 7, -1, 3, -1, 3, -1, 3, -1, 3, -1, 7, -1,
                                                       7, -1, 7, -1, 7, -1));
    }
    static Vec AlphaHigh16(Vec v) {
        return _mm256_shuffle_epi8(v, _mm256_setr_epi8(11, -1, 11, -1, 11, -1, 11, -1, 15, -1, 15,
                                                       -1, 15, -1, 15, -1, 11, -1, 11, -1, 11, -1,
                                                       11, -1, 15, -1, 15, -1, 15, -1, 15, -1));
    }
    static Vec Select(Vec mask, Vec ifSet, Vec ifClear) {
        return _mm256_blendv_epi8(ifClear, ifSet, mask);
    }
};
#endif

} // namespace
} // namespace Quilo::detail
