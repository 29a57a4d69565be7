/*
 * Decodes a whole Ogg Vorbis file held in memory into 16-bit interleaved PCM.
 * EndsWithCompleteLastPage first checks the page chain. libvorbisfile then reads the span through
 * a MemoryFile cursor using the read, seek and tell call-backs. DecodeOgg accepts only mono or
 * stereo, caps the announced length by kMaxDecodedBytes, and reads until exactly that length has
 * arrived.
 */
#include "audio/SoundDecoders.h"

#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace Quilo {
namespace {

// The decoder reads the file in memory through these call-backs.
struct MemoryFile {
    std::span<const uint8_t> bytes;
    size_t position = 0;
};

// Copies whole items only. With 10 bytes left and size 4, a request for 5 items returns 2 and
// advances 8 bytes.
size_t ReadMemory(void* out, size_t size, size_t count, void* source) {
    auto& file = *static_cast<MemoryFile*>(source);
    if (size == 0) return 0;
    const size_t items = std::min(count, (file.bytes.size() - file.position) / size);
    std::memcpy(out, file.bytes.data() + file.position, items * size);
    file.position += items * size;
    return items;
}

int SeekMemory(void* source, ogg_int64_t offset, int whence) {
    auto& file = *static_cast<MemoryFile*>(source);
    const auto size = static_cast<ogg_int64_t>(file.bytes.size());
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(file.position);
    if (whence == SEEK_END) base = size;
    // Keeps the new position within 0 .. size. With size 100, position 40 and SEEK_CUR, an offset
    // of -50 is below -40, so the seek fails and the position is unchanged.
    if (offset < -base || offset > size - base) return -1;
    file.position = static_cast<size_t>(base + offset);
    return 0;
}

long TellMemory(void* source) {
    return static_cast<long>(static_cast<MemoryFile*>(source)->position);
}

// Walks the pages: a complete file is a chain of whole pages ending on one marked as the
// end of the stream. A cut file is refused even when the cut falls between pages, where
// the decoder alone would see a shorter but valid sound.
bool EndsWithCompleteLastPage(std::span<const uint8_t> bytes) {
    // The page header is 27 bytes. Byte 5 holds the flags and byte 26 the segment count. The table
    // of segment lengths follows the header.
    constexpr size_t kHeaderSize = 27;
    constexpr uint8_t kEndOfStream = 0x04;
    size_t at = 0;
    bool lastWasEnd = false;
    // Empty input never enters the loop and is refused. Bytes after the last page must start
    // another full page.
    while (at < bytes.size()) {
        if (bytes.size() - at < kHeaderSize || std::memcmp(bytes.data() + at, "OggS", 4) != 0) {
            return false;
        }
        const size_t segments = bytes[at + 26];
        if (bytes.size() - at - kHeaderSize < segments) return false;
        size_t body = 0;
        for (size_t i = 0; i < segments; ++i)
            body += bytes[at + kHeaderSize + i];
        // Example: 2 segments of 255 and 10 give a 265-byte body, so the page is 27 + 2 + 265 =
        // 294 bytes.
        const size_t pageSize = kHeaderSize + segments + body;
        if (bytes.size() - at < pageSize) return false;
        lastWasEnd = (bytes[at + 5] & kEndOfStream) != 0;
        at += pageSize;
    }
    return lastWasEnd;
}

} // namespace

std::optional<PcmSound> DecodeOgg(std::span<const uint8_t> bytes) {
    if (!EndsWithCompleteLastPage(bytes)) {
        SDL_Log("Ogg file is truncated or not an Ogg file");
        return std::nullopt;
    }
    MemoryFile file{bytes};
    // There is no close call-back, because the bytes belong to the caller.
    const ov_callbacks callbacks{ReadMemory, SeekMemory, nullptr, TellMemory};
    OggVorbis_File vorbis;
    if (ov_open_callbacks(&file, &vorbis, nullptr, 0, callbacks) != 0) {
        SDL_Log("Not an Ogg Vorbis file");
        return std::nullopt;
    }
    // ov_clear runs on every return from here on.
    std::unique_ptr<OggVorbis_File, int (*)(OggVorbis_File*)> owner(&vorbis, ov_clear);
    const vorbis_info* info = ov_info(&vorbis, -1);
    const ogg_int64_t total = ov_pcm_total(&vorbis, -1);
    if (info == nullptr || total < 0 || info->channels < 1 || info->channels > 2) {
        SDL_Log("Ogg Vorbis stream without a usable length or channel layout");
        return std::nullopt;
    }
    const size_t frameBytes = static_cast<size_t>(info->channels) * 2;
    if (static_cast<uint64_t>(total) > kMaxDecodedBytes / frameBytes) {
        SDL_Log("Ogg Vorbis stream too long");
        return std::nullopt;
    }
    PcmSound sound;
    sound.format = {info->channels, static_cast<int>(std::min<long>(info->rate, INT32_MAX)), 16};
    if (!sound.format.IsPlayable()) return std::nullopt;
    const size_t wanted = static_cast<size_t>(total) * frameBytes;
    // The announced length comes from the file: grow with what really decodes instead of
    // trusting it with one allocation.
    sound.samples.reserve(std::min(wanted, bytes.size() * 16));
    char chunk[16384];
    while (sound.samples.size() < wanted) {
        int link = 0;
        const int want = static_cast<int>(std::min(sizeof chunk, wanted - sound.samples.size()));
        // The arguments ask for little-endian, 2-byte, signed samples. Each read asks for no more
        // than the room left, so the output never passes the announced length.
        const long got = ov_read(&vorbis, chunk, want, 0, 2, 1, &link);
        // A hole is a gap in the data, so reading resumes.
        if (got == OV_HOLE) continue;
        if (got <= 0) break;
        const vorbis_info* linkInfo = ov_info(&vorbis, link);
        if (linkInfo == nullptr || linkInfo->channels != info->channels) {
            SDL_Log("Ogg Vorbis links change their channel layout");
            return std::nullopt;
        }
        sound.samples.insert(sound.samples.end(), chunk, chunk + got);
    }
    if (sound.samples.size() != wanted) {
        SDL_Log("Ogg Vorbis stream ended early");
        return std::nullopt;
    }
    return sound;
}

} // namespace Quilo
