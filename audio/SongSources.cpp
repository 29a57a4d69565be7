/*
 * Provides the song sources that the music library streams. A static Open or OpenModuleSong builds
 * each source and returns null when it cannot be used. Each source keeps its decoder and file open
 * until it is destroyed. Read fills interleaved 16-bit frames and returns how many it wrote, which
 * can be fewer at the end. Seek takes frames, or orders for modules. A module's amplification
 * passes through the atomic pendingAmplification and is applied at its next Read.
 */
#include "audio/SongSources.h"

#include "audio/ByteReader.h"
#include "platform/PcmSound.h"
#include "platform/RegularFile.h"

#include <SDL.h>
#include <libopenmpt/libopenmpt.h>
#include <mpg123.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <unistd.h>
#include <vector>

namespace Quilo {
namespace {

// A song decoded to 16 bits with a layout fixed when it was opened.
class DecodedSong : public AudioStreamSource {
  public:
    // Each Open sets these fields; the values here are only the defaults until then.
    int Channels() const override { return channels; }
    int SampleRate() const override { return rate; }

  protected:
    int channels = 2;
    int rate = 44100;
};

class OggSong final : public DecodedSong {
  public:
    // After a successful open, ov_clear also closes the FILE through the default call-backs. This
    // holds even when the layout is rejected afterwards.
    ~OggSong() override {
        if (opened) ov_clear(&vorbis);
    }

    static std::unique_ptr<AudioStreamSource> Open(const std::string& path) {
        auto song = std::unique_ptr<OggSong>(new OggSong);
        std::FILE* file = OpenRegularFile(path);
        // The stream closes the file from here on; on failure it is still ours to close.
        if (file == nullptr ||
            ov_open_callbacks(file, &song->vorbis, nullptr, 0, OV_CALLBACKS_DEFAULT) != 0) {
            if (file != nullptr) std::fclose(file);
            // Marks the struct as never opened, so the destructor skips ov_clear.
            song->opened = false;
            SDL_Log("Song \"%s\" is not a readable Ogg Vorbis file", path.c_str());
            return nullptr;
        }
        const vorbis_info* info = ov_info(&song->vorbis, -1);
        // The rate bound keeps the int cast below exact.
        if (info == nullptr || info->channels < 1 || info->channels > 2 || info->rate <= 0 ||
            info->rate > 1000000) {
            SDL_Log("Song \"%s\" has an unplayable layout", path.c_str());
            return nullptr;
        }
        song->channels = info->channels;
        song->rate = static_cast<int>(info->rate);
        return song;
    }

    size_t Read(int16_t* out, size_t maxFrames) override {
        const size_t frameBytes = static_cast<size_t>(channels) * 2;
        size_t filled = 0;
        while (filled < maxFrames) {
            int link = 0;
            // The output is treated as bytes. For stereo with 1000 frames wanted, room is 4000
            // bytes. Each call asks for at most 64 KiB and writes straight after the frames
            // already filled.
            const size_t room = (maxFrames - filled) * frameBytes;
            const long got =
                ov_read(&vorbis, reinterpret_cast<char*>(out + filled * channels),
                        static_cast<int>(std::min<size_t>(room, 1 << 16)), 0, 2, 1, &link);
            // A hole is a gap in the data, so the read is retried.
            if (got == OV_HOLE) continue;
            if (got <= 0) break;
            const vorbis_info* info = ov_info(&vorbis, link);
            // A later link with another layout ends the song.
            if (info == nullptr || info->channels != channels) break;
            // got counts bytes, so it is converted to frames.
            filled += static_cast<size_t>(got) / frameBytes;
        }
        return filled;
    }

    bool Seek(uint64_t frame) override {
        // Positions are in PCM frames. Returns false when the seek fails.
        return ov_pcm_seek(&vorbis, static_cast<ogg_int64_t>(frame)) == 0;
    }

  private:
    OggSong() = default;
    OggVorbis_File vorbis{};
    bool opened = true;
};

// Reads raw PCM from the data chunk and converts samples to 16 bits as it goes. The layout comes
// from the fmt chunk.
class WaveSong final : public AudioStreamSource {
  public:
    ~WaveSong() override {
        if (file != nullptr) std::fclose(file);
    }

    static std::unique_ptr<AudioStreamSource> Open(const std::string& path) {
        auto song = std::unique_ptr<WaveSong>(new WaveSong);
        song->file = OpenRegularFile(path);
        // When the header is rejected, the destructor closes the file that was opened.
        if (song->file == nullptr || !song->ReadHeader()) {
            SDL_Log("Song \"%s\" is not a readable PCM WAVE file", path.c_str());
            return nullptr;
        }
        return song;
    }

    int Channels() const override { return format.channels; }
    int SampleRate() const override { return format.sampleRate; }

    size_t Read(int16_t* out, size_t maxFrames) override {
        const size_t blockAlign = static_cast<size_t>(format.BlockAlign());
        // Clamps to the frames left in the data chunk, so bytes after it never play.
        const size_t frames = std::min<uint64_t>(maxFrames, frameCount - position);
        buffer.resize(frames * blockAlign);
        const size_t got = std::fread(buffer.data(), blockAlign, frames, file);
        const size_t bytesPerSample = static_cast<size_t>(format.bitsPerSample) / 8;
        // 8-bit samples are unsigned around 128; 0xFF becomes 127 << 8 = 32512. Wider samples keep
        // their two most significant bytes, the last two in little-endian order. A 24-bit sample
        // therefore drops its lowest byte.
        for (size_t i = 0; i < got * static_cast<size_t>(format.channels); ++i) {
            const uint8_t* s = buffer.data() + i * bytesPerSample;
            out[i] =
                bytesPerSample == 1
                    ? static_cast<int16_t>((s[0] - 128) << 8)
                    : static_cast<int16_t>(s[bytesPerSample - 2] | (s[bytesPerSample - 1] << 8));
        }
        // fread counts whole frames only, so position stays on a frame boundary.
        position += got;
        return got;
    }

    bool Seek(uint64_t frame) override {
        // Seeking to frameCount is allowed and leaves Read returning 0.
        if (frame > frameCount) return false;
        const uint64_t offset = dataOffset + frame * static_cast<uint64_t>(format.BlockAlign());
        // fseek takes a long, so larger offsets are refused.
        if (offset > static_cast<uint64_t>(LONG_MAX) ||
            std::fseek(file, static_cast<long>(offset), SEEK_SET) != 0) {
            return false;
        }
        position = frame;
        return true;
    }

  private:
    WaveSong() = default;

    // Walks the chunks up to "data", reading "fmt " on the way.
    bool ReadHeader() {
        uint8_t header[12];
        if (std::fread(header, 1, 12, file) != 12) return false;
        ByteReader riff(header);
        uint32_t size = 0;
        if (!riff.Tag("RIFF") || !riff.Le32(size) || !riff.Tag("WAVE")) return false;
        // A data chunk that comes before any fmt chunk uses this default layout, as long as
        // IsPlayable accepts it.
        format = {1, 22050, 16};
        for (;;) {
            uint8_t chunkHeader[8];
            if (std::fread(chunkHeader, 1, 8, file) != 8) return false;
            ByteReader chunk(chunkHeader);
            uint32_t chunkSize = 0;
            const bool isFormat = chunk.Tag("fmt ");
            const bool isData = !isFormat && chunk.Tag("data");
            // For any other chunk id, Skip moves past the id so that Le32 reads its size.
            if (!isFormat && !isData) chunk.Skip(4);
            chunk.Le32(chunkSize);
            if (isData) {
                const long at = std::ftell(file);
                if (at < 0 || !format.IsPlayable()) return false;
                dataOffset = static_cast<uint64_t>(at);
                // A partial trailing frame is dropped. For example, 1001 bytes with a block align
                // of 4 give 250 frames.
                frameCount = chunkSize / static_cast<uint32_t>(format.BlockAlign());
                return true;
            }
            if (isFormat) {
                uint8_t fields[16];
                // Only the 16 basic fields are read, and tag 1 is integer PCM. Any extension bytes
                // are counted off chunkSize and skipped by the seek below.
                if (chunkSize < 16 || std::fread(fields, 1, 16, file) != 16) return false;
                ByteReader in(fields);
                uint16_t tag = 0, channels = 0, align = 0, bits = 0;
                uint32_t rate = 0, perSecond = 0;
                const bool read = in.Le16(tag) && in.Le16(channels) && in.Le32(rate) &&
                                  in.Le32(perSecond) && in.Le16(align) && in.Le16(bits);
                if (!read || tag != 1) return false;
                format = {channels, static_cast<int>(std::min<uint32_t>(rate, INT32_MAX)), bits};
                chunkSize -= 16;
            }
            if (std::fseek(file, static_cast<long>(chunkSize), SEEK_CUR) != 0) return false;
        }
    }

    std::FILE* file = nullptr;
    PcmFormat format;
    uint64_t dataOffset = 0;
    uint64_t frameCount = 0;
    uint64_t position = 0;
    std::vector<uint8_t> buffer;
};

class Mp3Song final : public DecodedSong {
  public:
    ~Mp3Song() override {
        if (handle != nullptr) {
            mpg123_close(handle);
            mpg123_delete(handle);
        }
        // mpg123 reads from the descriptor but leaves closing it to us.
        if (fd >= 0) ::close(fd);
    }

    static std::unique_ptr<AudioStreamSource> Open(const std::string& path) {
        auto song = std::unique_ptr<Mp3Song>(new Mp3Song);
        int error = MPG123_OK;
        song->handle = mpg123_new(nullptr, &error);
        if (song->handle == nullptr) return nullptr;
        mpg123_param(song->handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
        // Clears every output format and then allows only signed 16-bit mono or stereo at each
        // supported rate. mpg123 then converts its output to that encoding.
        mpg123_format_none(song->handle);
        const long* rates = nullptr;
        size_t rateCount = 0;
        mpg123_rates(&rates, &rateCount);
        for (size_t i = 0; i < rateCount; ++i) {
            mpg123_format(song->handle, rates[i], MPG123_MONO | MPG123_STEREO,
                          MPG123_ENC_SIGNED_16);
        }
        long rate = 0;
        int encoding = 0;
        // The descriptor is opened here and the destructor closes it, whether or not the open
        // succeeds.
        song->fd = OpenRegularFileDescriptor(path);
        if (song->fd < 0 || mpg123_open_fd(song->handle, song->fd) != MPG123_OK ||
            mpg123_getformat(song->handle, &rate, &song->channels, &encoding) != MPG123_OK ||
            (song->channels != 1 && song->channels != 2) || rate <= 0) {
            SDL_Log("Song \"%s\" is not a readable MP3 file", path.c_str());
            return nullptr;
        }
        song->rate = static_cast<int>(rate);
        return song;
    }

    size_t Read(int16_t* out, size_t maxFrames) override {
        const size_t frameBytes = static_cast<size_t>(channels) * 2;
        size_t filled = 0;
        while (filled < maxFrames) {
            size_t got = 0;
            const int status =
                mpg123_read(handle, reinterpret_cast<unsigned char*>(out + filled * channels),
                            (maxFrames - filled) * frameBytes, &got);
            filled += got / frameBytes;
            // A new format with the same rate and channels carries on reading. Any other status
            // except OK ends the read, including the end of the stream.
            if (status == MPG123_NEW_FORMAT) {
                long newRate = 0;
                int newChannels = 0, encoding = 0;
                mpg123_getformat(handle, &newRate, &newChannels, &encoding);
                // A change of layout mid-song ends it.
                if (newRate != rate || newChannels != channels) break;
                continue;
            }
            if (status != MPG123_OK) break;
        }
        return filled;
    }

    bool Seek(uint64_t frame) override {
        // The offset is in frames, and a negative result means failure.
        return mpg123_seek(handle, static_cast<off_t>(frame), SEEK_SET) >= 0;
    }

  private:
    Mp3Song() = default;
    mpg123_handle* handle = nullptr;
    int fd = -1;
};

class OpenMptSong final : public ModuleSong {
  public:
    explicit OpenMptSong(openmpt_module* loaded) : module(loaded) {}
    // Takes ownership of the module and destroys it with this object.
    ~OpenMptSong() override { openmpt_module_destroy(module); }

    int Channels() const override { return 2; }
    int SampleRate() const override { return kRate; }

    size_t Read(int16_t* out, size_t maxFrames) override {
        const int amplification = pendingAmplification.load();
        // Reads the atomic once per call, and sets the render parameter only when the value has
        // changed.
        if (amplification != appliedAmplification) {
            appliedAmplification = amplification;
            // 50 is unity; each halving is -6 dB, 0 silences.
            const double ratio = std::max(amplification, 0) / 50.0;
            const int millibel =
                ratio > 0.0 ? static_cast<int>(std::lround(2000.0 * std::log10(ratio))) : -10000;
            openmpt_module_set_render_param(module, OPENMPT_MODULE_RENDER_MASTERGAIN_MILLIBEL,
                                            std::max(millibel, -10000));
        }
        // Returns the frames rendered, which is 0 once the song has ended.
        return openmpt_module_read_interleaved_stereo(module, kRate, maxFrames, out);
    }

    bool Seek(uint64_t order) override {
        if (order > static_cast<uint64_t>(openmpt_module_get_num_orders(module))) return false;
        // Playback restarts at row 0 of the chosen order.
        openmpt_module_set_position_order_row(module, static_cast<int32_t>(order), 0);
        return true;
    }

  private:
    static constexpr int kRate = 44100;
    openmpt_module* module;
    int appliedAmplification = 50;
};

} // namespace

std::unique_ptr<AudioStreamSource> OpenOggSong(const std::string& path) {
    return OggSong::Open(path);
}

std::unique_ptr<AudioStreamSource> OpenWaveSong(const std::string& path) {
    return WaveSong::Open(path);
}

std::unique_ptr<AudioStreamSource> OpenMp3Song(const std::string& path) {
    return Mp3Song::Open(path);
}

std::unique_ptr<ModuleSong> OpenModuleSong(std::span<const uint8_t> bytes) {
    int error = 0;
    // libopenmpt's logging is silenced and its error call-backs are ignored. Only the error code
    // is kept, for the log line.
    openmpt_module* module = openmpt_module_create_from_memory2(
        bytes.data(), bytes.size(), openmpt_log_func_silent, nullptr, openmpt_error_func_ignore,
        nullptr, &error, nullptr, nullptr);
    if (module == nullptr) {
        SDL_Log("Not a tracker module (error %d)", error);
        return nullptr;
    }
    return std::make_unique<OpenMptSong>(module);
}

} // namespace Quilo
