/*
 * Parses a Sun AU file, a ".snd" tag followed by big-endian offset, size, encoding, rate and
 * channel fields, and turns its data into a PcmSound. Only µ-law and 8-bit linear encodings are
 * accepted. µ-law codes are expanded to 16-bit samples stored low byte first, while 8-bit data is
 * copied unchanged. Each failure logs through SDL and returns nullopt.
 */
#include "audio/ByteReader.h"
#include "audio/SoundDecoders.h"

#include <SDL.h>

namespace Quilo {
namespace {

constexpr uint32_t kEncodingMuLaw = 1;
constexpr uint32_t kEncodingLinear8 = 2;
// The data size field's value for "up to the end of the file".
constexpr uint32_t kUnknownSize = 0xFFFFFFFF;

} // namespace

std::optional<PcmSound> DecodeAu(std::span<const uint8_t> bytes) {
    ByteReader in(bytes);
    uint32_t offset = 0, size = 0, encoding = 0, rate = 0, channels = 0;
    if (!in.Tag(".snd") || !in.Be32(offset) || !in.Be32(size) || !in.Be32(encoding) ||
        !in.Be32(rate) || !in.Be32(channels)) {
        SDL_Log("Not an AU file");
        return std::nullopt;
    }
    if (encoding != kEncodingMuLaw && encoding != kEncodingLinear8) {
        SDL_Log("AU encoding %u is not supported", encoding);
        return std::nullopt;
    }
    if (!in.SeekTo(offset)) {
        SDL_Log("AU data offset past the end of the file");
        return std::nullopt;
    }
    // An unknown size becomes the bytes left after the data offset, capped so it fits in uint32_t;
    // e.g. 1000 bytes left gives a size of 1000.
    if (size == kUnknownSize) size = static_cast<uint32_t>(std::min<size_t>(in.Remaining(), size));
    const auto data = in.Take(size);
    // Take returns an empty span when fewer bytes remain than asked for, so a mismatch means the
    // data ends early; a zero size passes.
    if (data.size() != size) {
        SDL_Log("AU file truncated");
        return std::nullopt;
    }
    PcmSound sound;
    // The caps keep huge header values from wrapping negative in the int casts, and IsPlayable has
    // the final say. µ-law is 16 bits because each code expands to a 16-bit value.
    sound.format = {static_cast<int>(std::min<uint32_t>(channels, 64)),
                    static_cast<int>(std::min<uint32_t>(rate, INT32_MAX)),
                    encoding == kEncodingMuLaw ? 16 : 8};
    if (!sound.format.IsPlayable()) {
        SDL_Log("AU layout (%u channels, %u Hz) cannot be played", channels, rate);
        return std::nullopt;
    }
    if (encoding == kEncodingLinear8) {
        sound.samples.assign(data.begin(), data.end());
        return sound;
    }
    // Two output bytes per µ-law code.
    sound.samples.reserve(data.size() * 2);
    for (const uint8_t code : data) {
        const auto sample = static_cast<uint16_t>(MuLawToLinear(code));
        sound.samples.push_back(static_cast<uint8_t>(sample));
        sound.samples.push_back(static_cast<uint8_t>(sample >> 8));
    }
    return sound;
}

} // namespace Quilo
