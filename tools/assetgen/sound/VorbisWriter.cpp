#include "sound/VorbisWriter.h"

#include <vorbis/vorbisenc.h>

#include <cstdio>
#include <filesystem>
#include <memory>

namespace assetgen {
namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Owns the libvorbis and libogg encoder state in the order they must be torn down.
class Encoder {
  public:
    Encoder() {
        vorbis_info_init(&info_);
        vorbis_comment_init(&comment_);
    }
    ~Encoder() {
        if (streamReady_) ogg_stream_clear(&stream_);
        if (blockReady_) vorbis_block_clear(&block_);
        if (dspReady_) vorbis_dsp_clear(&dsp_);
        vorbis_comment_clear(&comment_);
        vorbis_info_clear(&info_);
    }
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;

    bool Start(uint32_t serial, float quality) {
        if (vorbis_encode_init_vbr(&info_, 2, kSampleRate, quality) != 0) return false;
        if (vorbis_analysis_init(&dsp_, &info_) != 0) return false;
        dspReady_ = true;
        if (vorbis_block_init(&dsp_, &block_) != 0) return false;
        blockReady_ = true;
        if (ogg_stream_init(&stream_, int(serial)) != 0) return false;
        streamReady_ = true;
        return true;
    }

    bool WriteHeaders(std::FILE* file) {
        ogg_packet identity, comments, codebooks;
        vorbis_analysis_headerout(&dsp_, &comment_, &identity, &comments, &codebooks);
        ogg_stream_packetin(&stream_, &identity);
        ogg_stream_packetin(&stream_, &comments);
        ogg_stream_packetin(&stream_, &codebooks);
        ogg_page page;
        while (ogg_stream_flush(&stream_, &page) != 0)
            if (!WritePage(file, page)) return false;
        return true;
    }

    // Submits `frames` samples (0 ends the stream) and writes every finished page.
    bool Submit(std::FILE* file, const StereoBuffer& sound, std::size_t from, std::size_t frames) {
        if (frames > 0) {
            float** channels = vorbis_analysis_buffer(&dsp_, int(frames));
            for (std::size_t i = 0; i < frames; ++i) {
                channels[0][i] = sound.left[from + i];
                channels[1][i] = sound.right[from + i];
            }
        }
        vorbis_analysis_wrote(&dsp_, int(frames));
        while (vorbis_analysis_blockout(&dsp_, &block_) == 1) {
            vorbis_analysis(&block_, nullptr);
            vorbis_bitrate_addblock(&block_);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp_, &packet) == 1) {
                ogg_stream_packetin(&stream_, &packet);
                ogg_page page;
                while (ogg_stream_pageout(&stream_, &page) != 0)
                    if (!WritePage(file, page)) return false;
            }
        }
        return true;
    }

    bool Finish(std::FILE* file) {
        ogg_page page;
        while (ogg_stream_flush(&stream_, &page) != 0)
            if (!WritePage(file, page)) return false;
        return true;
    }

  private:
    static bool WritePage(std::FILE* file, const ogg_page& page) {
        return std::fwrite(page.header, 1, std::size_t(page.header_len), file) ==
                   std::size_t(page.header_len) &&
               std::fwrite(page.body, 1, std::size_t(page.body_len), file) ==
                   std::size_t(page.body_len);
    }

    vorbis_info info_{};
    vorbis_comment comment_{};
    vorbis_dsp_state dsp_{};
    vorbis_block block_{};
    ogg_stream_state stream_{};
    bool dspReady_ = false;
    bool blockReady_ = false;
    bool streamReady_ = false;
};

bool Encode(const StereoBuffer& sound, std::FILE* file, uint32_t serial, float quality) {
    Encoder encoder;
    if (!encoder.Start(serial, quality) || !encoder.WriteHeaders(file)) return false;
    constexpr std::size_t kChunk = 4096;
    for (std::size_t from = 0; from < sound.Frames(); from += kChunk) {
        const std::size_t frames = std::min(kChunk, sound.Frames() - from);
        if (!encoder.Submit(file, sound, from, frames)) return false;
    }
    return encoder.Submit(file, sound, 0, 0) && encoder.Finish(file);
}

} // namespace

bool WriteOggVorbis(const StereoBuffer& sound, const std::string& path, uint32_t serial,
                    float quality) {
    const std::string temp = path + ".tmp";
    bool ok;
    {
        FilePtr file(std::fopen(temp.c_str(), "wb"));
        if (!file) return false;
        ok = Encode(sound, file.get(), serial, quality);
        ok = std::fflush(file.get()) == 0 && ok;
    }
    std::error_code error;
    if (ok) std::filesystem::rename(temp, path, error);
    if (!ok || error) {
        std::filesystem::remove(temp, error);
        return false;
    }
    return true;
}

} // namespace assetgen
