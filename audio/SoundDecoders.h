// Decoders of compressed sound-effect files into PCM: Sun AU (G.711 mu-law expanded to
// 16 bits, or 8-bit linear copied unchanged), Ogg Vorbis (16-bit interleaved) and MP3
// (16-bit interleaved). Each works on the whole file in memory and returns nullopt (and
// logs why) for a malformed, truncated or unsupported file; decoded output is bounded by
// kMaxDecodedBytes.
#pragma once

#include "platform/PcmSound.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace Quilo {

inline constexpr size_t kMaxDecodedBytes = size_t{512} << 20;

std::optional<PcmSound> DecodeAu(std::span<const uint8_t> bytes);
// Fails unless the file ends on a complete end-of-stream page and decodes to exactly the
// length that page announces.
std::optional<PcmSound> DecodeOgg(std::span<const uint8_t> bytes);
std::optional<PcmSound> DecodeMp3(std::span<const uint8_t> bytes);

// G.711 mu-law byte to a 16-bit linear sample (at most +-32124).
constexpr int16_t MuLawToLinear(uint8_t code) {
    const int inverted = ~code & 0xFF;
    const int exponent = (inverted >> 4) & 0x07;
    const int magnitude = ((((inverted & 0x0F) << 3) + 0x84) << exponent) - 0x84;
    return static_cast<int16_t>((inverted & 0x80) ? -magnitude : magnitude);
}

} // namespace Quilo
