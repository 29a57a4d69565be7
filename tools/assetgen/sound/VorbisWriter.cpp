/*
 * Encodes a StereoBuffer into Ogg Vorbis bytes in memory with libvorbis and libogg, decodes such
 * bytes again to measure their peak, and writes bytes to a path through an AtomicFile. Encoder
 * holds the encoder state: Start must succeed first, then WriteHeaders, then one Submit per chunk
 * of frames, a zero-frame Submit to end the stream, and Finish. DecodedPeak reads the bytes
 * through ReadMemory over a MemoryFile.
 */
#include "sound/VorbisWriter.h"

#include "files/AtomicFile.h"

#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace assetgen {
namespace {

using Bytes = std::vector<uint8_t>;

// Owns the libvorbis and libogg encoder state in the order they must be torn down.
class Encoder {
  public:
    Encoder() {
        vorbis_info_init(&info_);
        vorbis_comment_init(&comment_);
    }
    // Only the structures Start reached are cleared, so a failure partway through still tears down
    // exactly what was set up; stream, block and dsp go before the comment and info they were
    // built from.
    ~Encoder() {
        if (streamReady_) ogg_stream_clear(&stream_);
        if (blockReady_) vorbis_block_clear(&block_);
        if (dspReady_) vorbis_dsp_clear(&dsp_);
        vorbis_comment_clear(&comment_);
        vorbis_info_clear(&info_);
    }
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;

    // Two channels at kSampleRate with variable bitrate; each ready flag is set only after its
    // step succeeds, and the first failure returns false.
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

    void WriteHeaders(Bytes& file) {
        ogg_packet identity, comments, codebooks;
        vorbis_analysis_headerout(&dsp_, &comment_, &identity, &comments, &codebooks);
        ogg_stream_packetin(&stream_, &identity);
        ogg_stream_packetin(&stream_, &comments);
        ogg_stream_packetin(&stream_, &codebooks);
        ogg_page page;
        // Flushing rather than paging out closes the header pages here, so the first audio packet
        // starts on a page of its own.
        while (ogg_stream_flush(&stream_, &page) != 0)
            AppendPage(file, page);
    }

    // Submits `frames` samples (0 ends the stream) and writes every finished page.
    void Submit(Bytes& file, const StereoBuffer& sound, std::size_t from, std::size_t frames) {
        // With zero frames nothing is copied, and the zero passed to vorbis_analysis_wrote tells
        // libvorbis the stream has ended, so its last blocks come out below.
        if (frames > 0) {
            float** channels = vorbis_analysis_buffer(&dsp_, int(frames));
            for (std::size_t i = 0; i < frames; ++i) {
                channels[0][i] = sound.left[from + i];
                channels[1][i] = sound.right[from + i];
            }
        }
        vorbis_analysis_wrote(&dsp_, int(frames));
        // Each finished block is analysed and handed to the bitrate manager; every packet it
        // releases goes into the stream, and each page that fills is appended.
        while (vorbis_analysis_blockout(&dsp_, &block_) == 1) {
            vorbis_analysis(&block_, nullptr);
            vorbis_bitrate_addblock(&block_);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp_, &packet) == 1) {
                ogg_stream_packetin(&stream_, &packet);
                ogg_page page;
                while (ogg_stream_pageout(&stream_, &page) != 0)
                    AppendPage(file, page);
            }
        }
    }

    void Finish(Bytes& file) {
        ogg_page page;
        while (ogg_stream_flush(&stream_, &page) != 0)
            AppendPage(file, page);
    }

  private:
    static void AppendPage(Bytes& file, const ogg_page& page) {
        file.insert(file.end(), page.header, page.header + page.header_len);
        file.insert(file.end(), page.body, page.body + page.body_len);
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

// The decoder reads the encoded bytes in memory through these call-backs.
struct MemoryFile {
    std::span<const uint8_t> bytes;
    std::size_t position = 0;
};

std::size_t ReadMemory(void* out, std::size_t size, std::size_t count, void* source) {
    auto& file = *static_cast<MemoryFile*>(source);
    if (size == 0) return 0;
    // Only whole items are read: with 10 bytes left and size 4, two items (8 bytes) are copied and
    // position advances by 8.
    const std::size_t items = std::min(count, (file.bytes.size() - file.position) / size);
    std::memcpy(out, file.bytes.data() + file.position, items * size);
    file.position += items * size;
    return items;
}

} // namespace

std::vector<uint8_t> EncodeOggVorbis(const StereoBuffer& sound, uint32_t serial, float quality) {
    Bytes file;
    Encoder encoder;
    if (!encoder.Start(serial, quality)) return {};
    encoder.WriteHeaders(file);
    constexpr std::size_t kChunk = 4096;
    // For 10000 frames the chunks are 4096, 4096 and 1808.
    for (std::size_t from = 0; from < sound.Frames(); from += kChunk)
        encoder.Submit(file, sound, from, std::min(kChunk, sound.Frames() - from));
    encoder.Submit(file, sound, 0, 0);
    encoder.Finish(file);
    return file;
}

float DecodedPeak(std::span<const uint8_t> ogg) {
    MemoryFile file{ogg};
    // Seek, close and tell are left null, so the decoder treats the memory as an unseekable
    // stream.
    const ov_callbacks callbacks{ReadMemory, nullptr, nullptr, nullptr};
    OggVorbis_File vorbis;
    // Bytes that do not open as a Vorbis stream give -1.
    if (ov_open_callbacks(&file, &vorbis, nullptr, 0, callbacks) != 0) return -1.0f;
    float peak = 0.0f;
    for (;;) {
        float** pcm;
        int section;
        const long got = ov_read_float(&vorbis, &pcm, 4096, &section);
        // A hole in the data is skipped; any other error makes the result -1 and ends the loop, as
        // does the end of the stream (0).
        if (got == OV_HOLE) continue;
        if (got < 0) peak = -1.0f;
        if (got <= 0) break;
        for (int channel = 0; channel < vorbis.vi->channels; ++channel)
            for (long i = 0; i < got; ++i)
                peak = std::max(peak, std::fabs(pcm[channel][i]));
    }
    ov_clear(&vorbis);
    return peak;
}

bool WriteFileBytes(std::span<const uint8_t> bytes, const std::string& path) {
    // Empty bytes, which is what a failed encode returns, count as failure; Commit is reached only
    // after every byte is written.
    Quilo::AtomicFile file(path);
    return !bytes.empty() && file.Stream() &&
           std::fwrite(bytes.data(), 1, bytes.size(), file.Stream()) == bytes.size() &&
           file.Commit();
}

bool WriteOggVorbis(const StereoBuffer& sound, const std::string& path, uint32_t serial,
                    float quality) {
    return WriteFileBytes(EncodeOggVorbis(sound, serial, quality), path);
}

} // namespace assetgen
