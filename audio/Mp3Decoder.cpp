/*
 * Decodes a whole MP3 held in memory to 16-bit PCM with libmpg123. The handle is limited to signed
 * 16-bit mono or stereo output at every supported rate. It is fed the entire buffer at once in
 * feed mode, then read in 32 KiB chunks until it asks for more input or reports the end. The first
 * format announcement sets the output format, and a later change of rate or channel count aborts.
 * Output beyond kMaxDecodedBytes, decode errors, or no audio give nullopt.
 */
#include "audio/SoundDecoders.h"

#include <SDL.h>
#include <mpg123.h>

#include <memory>

namespace Quilo {
namespace {

// Deleting through mpg123_delete frees the handle on every early return.
struct HandleDeleter {
    void operator()(mpg123_handle* handle) const { mpg123_delete(handle); }
};
using Mp3Handle = std::unique_ptr<mpg123_handle, HandleDeleter>;

} // namespace

std::optional<PcmSound> DecodeMp3(std::span<const uint8_t> bytes) {
    int error = MPG123_OK;
    Mp3Handle handle(mpg123_new(nullptr, &error));
    if (!handle) {
        SDL_Log("MP3 decoder unavailable: %s", mpg123_plain_strerror(error));
        return std::nullopt;
    }
    // Always 16-bit signed samples, at the file's own rate and channel count.
    mpg123_param(handle.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    // This clears every accepted output format, so the loop below re-enables only signed 16-bit,
    // mono or stereo, at each rate.
    mpg123_format_none(handle.get());
    const long* rates = nullptr;
    size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (size_t i = 0; i < rateCount; ++i) {
        mpg123_format(handle.get(), rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    }
    if (mpg123_open_feed(handle.get()) != MPG123_OK ||
        mpg123_feed(handle.get(), bytes.data(), bytes.size()) != MPG123_OK) {
        return std::nullopt;
    }
    PcmSound sound;
    bool haveFormat = false;
    unsigned char chunk[32768];
    for (;;) {
        size_t got = 0;
        const int status = mpg123_read(handle.get(), chunk, sizeof chunk, &got);
        if (status == MPG123_NEW_FORMAT) {
            long rate = 0;
            int channels = 0, encoding = 0;
            mpg123_getformat(handle.get(), &rate, &channels, &encoding);
            const PcmFormat format{channels, static_cast<int>(rate), 16};
            // Only the first announced format is taken as is; a later one must keep the same rate
            // and channel count.
            if (haveFormat && (format.channels != sound.format.channels ||
                               format.sampleRate != sound.format.sampleRate)) {
                SDL_Log("MP3 stream changes its format");
                return std::nullopt;
            }
            sound.format = format;
            haveFormat = true;
            continue;
        }
        if (got > 0) {
            // The limit is checked before appending, so the buffer never grows past
            // kMaxDecodedBytes.
            if (sound.samples.size() + got > kMaxDecodedBytes) return std::nullopt;
            sound.samples.insert(sound.samples.end(), chunk, chunk + got);
        }
        if (status == MPG123_OK) continue;
        // The whole file was fed, so needing more means the end of the stream.
        if (status == MPG123_NEED_MORE || status == MPG123_DONE) break;
        SDL_Log("MP3 decoding failed: %s", mpg123_strerror(handle.get()));
        return std::nullopt;
    }
    // A stream that ends before any format or sample arrives counts as no audio.
    if (!haveFormat || sound.samples.empty() || !sound.format.IsPlayable()) {
        SDL_Log("No MP3 audio found");
        return std::nullopt;
    }
    return sound;
}

} // namespace Quilo
