// The blend rules of PixelBlend_internal.h on a vector of pixels at a time, written once
// against the primitives of VectorPixels_internal.h (P). Every lane gives exactly what the
// one-pixel rule gives, exits for alpha 0 and 255 included; the kernel tests check that on
// every level the processor offers. Same inclusion rules as VectorPixels_internal.h.
#pragma once

#include "graphics/blit/VectorPixels_internal.h"

namespace Quilo::detail {
namespace {

// x / 255 rounded down, exact for 0 <= x <= 65534 (the first failure is x = 65535), so
// for every product of two 8-bit values; BlitKernelsTest checks the whole range.
template <class P> typename P::Vec Div255(typename P::Vec x) {
    return P::Shr8x32(P::Add32(P::Add32(x, P::Splat32(1)), P::Shr8x32(x)));
}

// Products of two values below 256 held in 32-bit lanes: the 16-bit multiply of the low
// words is exact (below 2^16) and the high words are 0 · 0.
template <class P> typename P::Vec SmallProduct(typename P::Vec a, typename P::Vec b) {
    return P::MulLo16(a, b);
}

// Per channel (s·w + t·(256 − w)) >> 8 with each pixel's weight w (0..255) in its alpha
// byte of weights; the alpha byte of the result is meaningless. Both products and their
// sum stay below 2^16 (at most 255·256), so 16-bit lanes hold them exactly.
template <class P>
typename P::Vec Mix(typename P::Vec src, typename P::Vec dst, typename P::Vec weights) {
    const auto k256 = P::SplatWords(0x0100010001000100);
    const auto half = [&](auto s, auto t, auto w) {
        return P::Shr8x16(P::Add16(P::MulLo16(s, w), P::MulLo16(t, P::Sub16(k256, w))));
    };
    return P::Narrow(half(P::Low16(src), P::Low16(dst), P::AlphaLow16(weights)),
                     half(P::High16(src), P::High16(dst), P::AlphaHigh16(weights)));
}

// OverOpaque with its exits: a == 0 keeps dst, a == 255 takes src, else the mix with
// alpha 255.
template <class P> typename P::Vec OverOpaqueV(typename P::Vec src, typename P::Vec dst) {
    const auto alpha = P::Shr24x32(src);
    const auto mixed = P::Or(Mix<P>(src, dst, src), P::Splat32(0xFF000000));
    return P::Select(P::Eq32(alpha, P::Splat32(0)), dst,
                     P::Select(P::Eq32(alpha, P::Splat32(255)), src, mixed));
}

// New alpha d + (255 − d)·e / 255 and weight e·255 / that alpha, for source alpha e
// (1..255) over destination alpha d: the new alpha is at least e, so the weight is at most
// 255, and lanes where e is 0 (left to the caller) divide by at least 1.
template <class P>
typename P::Vec OverWeights(typename P::Vec e, typename P::Vec d, typename P::Vec& outAlpha) {
    outAlpha = P::Add32(d, Div255<P>(SmallProduct<P>(P::Sub32(P::Splat32(255), d), e)));
    return P::DivTrunc32(SmallProduct<P>(e, P::Splat32(255)), P::Max32(outAlpha, P::Splat32(1)));
}

// OverWithAlpha with its exits (the blit onto a destination with alpha, and alpha fills).
template <class P> typename P::Vec OverWithAlphaV(typename P::Vec src, typename P::Vec dst) {
    const auto alpha = P::Shr24x32(src);
    typename P::Vec outAlpha;
    const auto weight = OverWeights<P>(alpha, P::Shr24x32(dst), outAlpha);
    const auto mixed = P::Or(P::And(Mix<P>(src, dst, P::Shl24x32(weight)), P::Splat32(0xFFFFFF)),
                             P::Shl24x32(outAlpha));
    return P::Select(P::Eq32(alpha, P::Splat32(0)), dst,
                     P::Select(P::Eq32(alpha, P::Splat32(255)), src, mixed));
}

// OverTinted: tintAlpha is the colour's alpha in every lane, tintWords its blue, green and
// red as the first three 16-bit words of every pixel. Per channel the source is scaled by
// colour / 256 first: floor(s·c·w / 256) from the 32-bit product of the 16-bit s·c and w
// (high word << 8 | low word >> 8, at most 64770), plus t·(256 − w); the sum is below
// 255·w + 255·(256 − w) = 65280, so 16 bits hold it.
template <class P>
typename P::Vec OverTintedV(typename P::Vec src, typename P::Vec dst, typename P::Vec tintAlpha,
                            typename P::Vec tintWords) {
    const auto effective = Div255<P>(SmallProduct<P>(tintAlpha, P::Shr24x32(src)));
    typename P::Vec outAlpha;
    const auto weights = P::Shl24x32(OverWeights<P>(effective, P::Shr24x32(dst), outAlpha));
    const auto k256 = P::SplatWords(0x0100010001000100);
    const auto half = [&](auto s, auto t, auto w) {
        const auto sc = P::MulLo16(s, tintWords);
        const auto scaled = P::Or(P::Shl8x16(P::MulHi16(sc, w)), P::Shr8x16(P::MulLo16(sc, w)));
        return P::Shr8x16(P::Add16(scaled, P::MulLo16(t, P::Sub16(k256, w))));
    };
    const auto mixed = P::Narrow(half(P::Low16(src), P::Low16(dst), P::AlphaLow16(weights)),
                                 half(P::High16(src), P::High16(dst), P::AlphaHigh16(weights)));
    const auto blended = P::Or(P::And(mixed, P::Splat32(0xFFFFFF)), P::Shl24x32(outAlpha));
    return P::Select(P::Eq32(effective, P::Splat32(0)), dst, blended);
}

// AddPixel / AddTintedPixel: per channel the saturated sum of dst and the source scaled
// by factors / 256 (factors 256, the white colour, leave it as it is), then, with
// useSourceAlpha, by the pixel's alpha / 256; the destination keeps its alpha. Every
// product is of a value below 256 and one of at most 256, so below 2^16.
template <class P, bool tinted>
typename P::Vec AddV(typename P::Vec src, typename P::Vec dst, typename P::Vec factors,
                     bool useSourceAlpha) {
    const auto scale = [&](auto s, auto a) {
        if constexpr (tinted) s = P::Shr8x16(P::MulLo16(s, factors));
        return useSourceAlpha ? P::Shr8x16(P::MulLo16(s, a)) : s;
    };
    const auto added = P::Narrow(scale(P::Low16(src), P::AlphaLow16(src)),
                                 scale(P::High16(src), P::AlphaHigh16(src)));
    return P::Or(P::And(P::AddSat8(dst, added), P::Splat32(0xFFFFFF)),
                 P::And(dst, P::Splat32(0xFF000000)));
}

} // namespace
} // namespace Quilo::detail
