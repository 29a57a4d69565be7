/*
 * Reads RIFF/WAVE bytes chunk by chunk through ByteReader, and writes plain and cache WAVE files
 * with a shared header builder. ReadWave walks the chunks in file order: "fmt " sets the layout,
 * "dep " can reject the whole file, "xor " sets a key, and the first "data" chunk ends the walk
 * with the decoded sound. MakeCacheFile writes "dep " and "xor " before "data", so ReadWave has
 * seen both chunks by the time it reaches the samples.
 */
#include "audio/WaveFile.h"

#include "audio/ByteReader.h"

#include <SDL.h>

namespace Quilo {
namespace {

// Names longer than this are cut to it when a "dep " chunk is read.
constexpr size_t kMaxDepName = 255;

// Little-endian, low byte first, as RIFF requires: 0x1234 is written as 0x34 then 0x12.
void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put64(std::vector<uint8_t>& out, uint64_t v) {
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutTag(std::vector<uint8_t>& out, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(tag[i]));
}

// A "dep " chunk holds a 16-bit name length, the name bytes and a 64-bit time. A truncated chunk
// gives false, so the file is rejected.
bool DependencyIsCurrent(std::span<const uint8_t> chunk, const FileTimeLookup& fileTime) {
    ByteReader in(chunk);
    uint16_t length = 0;
    if (!in.Le16(length)) return false;
    // Lengths are cut to 255 bytes, the same limit MakeCacheFile uses when it refuses longer
    // names.
    const size_t nameLength = std::min<size_t>(length, kMaxDepName);
    const auto name = in.Take(nameLength);
    uint64_t stored = 0;
    if (name.size() != nameLength || !in.Le64(stored)) return false;
    const std::string source(name.begin(), name.end());
    // A source that cannot be opened looks up as 0, so it fails to match any nonzero stored time.
    return fileTime(source) == stored;
}

} // namespace

std::optional<PcmSound> ReadWave(std::span<const uint8_t> bytes, const FileTimeLookup& fileTime) {
    ByteReader in(bytes);
    uint32_t riffSize = 0;
    if (!in.Tag("RIFF") || !in.Le32(riffSize) || !in.Tag("WAVE")) return std::nullopt;
    PcmSound sound;
    // This layout is used when no "fmt " chunk comes before "data": 1 channel, 22050 Hz, 16 bits.
    sound.format = {1, 22050, 16};
    // A key of 0 leaves the samples as they are. An "xor " chunk only takes effect if it comes
    // before "data".
    uint8_t key = 0;
    while (!in.AtEnd()) {
        char id[4] = {};
        uint32_t size = 0;
        const auto idBytes = in.Take(4);
        // A trailing fragment shorter than a chunk header ends the loop, and the file then fails
        // as having no complete data chunk.
        if (idBytes.size() != 4 || !in.Le32(size)) break;
        std::copy(idBytes.begin(), idBytes.end(), id);
        const auto chunk = in.Take(size);
        const std::string_view tag(id, 4);
        if (chunk.size() != size) {
            SDL_Log("WAVE chunk \"%.4s\" runs past the end of the file", id);
            return std::nullopt;
        }
        // RIFF pads an odd-sized chunk to an even length with a zero byte; some writers
        // (our own cache files among them) leave it out. A chunk id never starts with a
        // zero byte, so a zero here is the pad.
        if (size % 2 == 1 && !in.AtEnd() && bytes[in.Offset()] == 0) in.Skip(1);
        // Fields are read from the chunk only, so a short "fmt " fails here instead of reading
        // into the next chunk.
        ByteReader fields(chunk);
        if (tag == "fmt ") {
            uint16_t formatTag = 0, channels = 0, blockAlign = 0, bits = 0;
            uint32_t rate = 0, bytesPerSecond = 0;
            if (!fields.Le16(formatTag) || !fields.Le16(channels) || !fields.Le32(rate) ||
                !fields.Le32(bytesPerSecond) || !fields.Le16(blockAlign) || !fields.Le16(bits)) {
                SDL_Log("WAVE format chunk too short");
                return std::nullopt;
            }
            if (formatTag != 1) {
                SDL_Log("WAVE format %u is not PCM", formatTag);
                return std::nullopt;
            }
            // The rate is clamped so the cast to int cannot wrap. Any extra "fmt " fields are
            // ignored, and a later "fmt " chunk replaces an earlier one.
            sound.format = {channels, static_cast<int>(std::min<uint32_t>(rate, INT32_MAX)), bits};
        } else if (tag == "dep ") {
            // A stale dependency rejects the file, so the caller goes back to decoding the source.
            if (!DependencyIsCurrent(chunk, fileTime)) return std::nullopt;
        } else if (tag == "xor ") {
            // Only the first byte is used. An empty chunk keeps the earlier key.
            if (!chunk.empty()) key = chunk[0];
        } else if (tag == "data") {
            // The layout is checked only here, so it is whichever "fmt " came last before "data".
            if (!sound.format.IsPlayable()) {
                SDL_Log("WAVE layout (%d channels, %d Hz, %d bits) cannot be played",
                        sound.format.channels, sound.format.sampleRate, sound.format.bitsPerSample);
                return std::nullopt;
            }
            sound.samples.assign(chunk.begin(), chunk.end());
            if (key != 0) {
                for (uint8_t& b : sound.samples)
                    b ^= key;
            }
            // The first "data" chunk finishes the read, and any chunks after it are ignored.
            return sound;
        }
    }
    SDL_Log("WAVE file has no complete data chunk");
    return std::nullopt;
}

namespace {

// RIFF header and "fmt " chunk; the caller appends the rest (totalSize bytes in all).
std::vector<uint8_t> WaveHeader(const PcmFormat& format, uint32_t totalSize) {
    const auto blockAlign = static_cast<uint16_t>(format.BlockAlign());
    std::vector<uint8_t> out;
    // Reserving the whole size up front keeps the caller's appends from reallocating.
    out.reserve(totalSize);
    PutTag(out, "RIFF");
    // The RIFF size excludes the 8 bytes of "RIFF" and the size field itself.
    Put32(out, totalSize - 8);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, static_cast<uint16_t>(format.channels));
    Put32(out, static_cast<uint32_t>(format.sampleRate));
    // Bytes per second is the rate times the block size, for example 44100 × 4 = 176400.
    Put32(out, static_cast<uint32_t>(format.sampleRate) * blockAlign);
    Put16(out, blockAlign);
    Put16(out, static_cast<uint16_t>(format.bitsPerSample));
    return out;
}

} // namespace

std::optional<std::vector<uint8_t>> MakeWaveFile(const PcmSound& sound) {
    // 44 bytes is the 12-byte RIFF header, plus 24 for the "fmt " chunk, plus the 8-byte "data"
    // header.
    const uint64_t total = 44 + static_cast<uint64_t>(sound.samples.size());
    if (total > UINT32_MAX) return std::nullopt;
    auto out = WaveHeader(sound.format, static_cast<uint32_t>(total));
    PutTag(out, "data");
    Put32(out, static_cast<uint32_t>(sound.samples.size()));
    out.insert(out.end(), sound.samples.begin(), sound.samples.end());
    return out;
}

std::optional<std::vector<uint8_t>>
MakeCacheFile(const PcmSound& sound, const std::string& sourceName, uint64_t sourceTime) {
    if (sourceName.size() > kMaxDepName) return std::nullopt;
    const auto nameLength = static_cast<uint32_t>(sourceName.size());
    const auto dataSize = static_cast<uint64_t>(sound.samples.size());
    // 71 is 44 plus the "dep " header and fields (8 + 2 + 8) plus the "xor " chunk (8 + 1). A
    // 10-byte name with 1000 sample bytes gives 1081.
    const uint64_t total = 71 + nameLength + dataSize;
    if (total > UINT32_MAX) return std::nullopt;
    auto out = WaveHeader(sound.format, static_cast<uint32_t>(total));
    PutTag(out, "dep ");
    // The chunk body is the 2-byte length, the name and the 8-byte time: nameLength + 10.
    Put32(out, nameLength + 10);
    Put16(out, static_cast<uint16_t>(nameLength));
    out.insert(out.end(), sourceName.begin(), sourceName.end());
    Put64(out, sourceTime);
    PutTag(out, "xor ");
    Put32(out, 1);
    out.push_back(kCacheKey);
    PutTag(out, "data");
    Put32(out, static_cast<uint32_t>(dataSize));
    // Each sample byte is combined with the key here, and ReadWave undoes this through the "xor "
    // chunk.
    for (const uint8_t b : sound.samples)
        out.push_back(b ^ kCacheKey);
    return out;
}

} // namespace Quilo
