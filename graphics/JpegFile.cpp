// JPEG through libjpeg: reading through the file-access layer with our own source manager,
// and writing at quality 80. libjpeg reports errors by calling error_exit, which we turn
// into a longjmp; the decode steps keep no C++ objects of their own.
#include "files/AtomicFile.h"
#include "graphics/ImageReaders_internal.h"

#include <csetjmp>
#include <cstdio>
#include <jerror.h>
#include <jpeglib.h>

namespace Quilo::ImageLib {

namespace {

constexpr size_t kSourceBufferSize = 4096;
constexpr int kSaveQuality = 80;
// A progressive file may hold any number of scans, each a pass over the whole picture;
// real files have a handful, so a long run of them is a hostile file.
constexpr int kMaxScans = 500;

// The libjpeg manager must stay the first member: ErrorExit receives only info->err, a pointer to
// that manager, and casts it back to the whole struct to reach the jump buffer.
struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// Installed as error_exit, so any libjpeg error jumps back to the setjmp of the step now running
// (ReadHeader, ReadRows or WriteAll), which then returns false; it must never return to libjpeg.
[[noreturn]] void ErrorExit(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

// Replaces the default message output, so warnings such as the premature-end one below are dropped
// instead of written to stderr.
void QuietMessage(j_common_ptr) {}

// Runs as the progress monitor while decoding. Once the scan counter passes kMaxScans it raises a
// libjpeg error, which ends the decode through ErrorExit like any other error.
void LimitScans(j_common_ptr info) {
    const auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (decompress->input_scan_number > kMaxScans) ERREXIT(info, JERR_NOT_COMPILED);
}

// Refills a 4096-byte buffer from the file layer.
struct LayerSource {
    jpeg_source_mgr manager;
    PakFile* file;
    // True until the first refill, so an empty file can be told apart from a file that ends early.
    bool atStart;
    JOCTET buffer[kSourceBufferSize];
};

void InitSource(j_decompress_ptr info) {
    reinterpret_cast<LayerSource*>(info->src)->atStart = true;
}

boolean FillInputBuffer(j_decompress_ptr info) {
    auto* source = reinterpret_cast<LayerSource*>(info->src);
    size_t got = PakRead(source->buffer, 1, kSourceBufferSize, source->file);
    if (got == 0) {
        // If nothing at all could be read, this is an error, and the header read fails.
        if (source->atStart) ERREXIT(info, JERR_INPUT_EMPTY);
        // Let the decoder finish what it has: a premature end reads as an end marker.
        WARNMS(info, JWRN_JPEG_EOF);
        // Each refill past the end yields these two bytes again, so later reads keep seeing an end
        // marker.
        source->buffer[0] = 0xFF;
        source->buffer[1] = JPEG_EOI;
        got = 2;
    }
    source->manager.next_input_byte = source->buffer;
    source->manager.bytes_in_buffer = got;
    source->atStart = false;
    return TRUE;
}

// Skips count bytes across as many refills as needed. With 100 bytes buffered and count 5000, it
// drops those 100 bytes, refills 4096 and drops them too, then advances 804 bytes into the next
// buffer. A zero or negative count changes nothing.
void SkipInputData(j_decompress_ptr info, long count) {
    jpeg_source_mgr& manager = *info->src;
    while (count > long(manager.bytes_in_buffer)) {
        count -= long(manager.bytes_in_buffer);
        FillInputBuffer(info);
    }
    if (count > 0) {
        manager.next_input_byte += count;
        manager.bytes_in_buffer -= size_t(count);
    }
}

void TermSource(j_decompress_ptr) {}

// Holds all decode state in one object, whose destructor destroys the decompressor on every return
// path of ReadJpeg, including after an error jump.
struct JpegReader {
    jpeg_decompress_struct info{};
    JpegError error{};
    LayerSource source{};
    jpeg_progress_mgr progress{};
    ~JpegReader() { jpeg_destroy_decompress(&info); }
};

bool ReadHeader(JpegReader& reader) {
    if (setjmp(reader.error.jump)) return false;
    jpeg_read_header(&reader.info, TRUE);
    // Only three-component images (converted to RGB) and one-component images are accepted; any
    // other count, such as four, fails.
    if (reader.info.num_components == 3)
        reader.info.out_color_space = JCS_RGB;
    else if (reader.info.num_components == 1)
        reader.info.out_color_space = JCS_GRAYSCALE;
    else
        return false;
    return true;
}

// row holds width·3 samples, which is enough for either component count. Three samples pack as
// 0xFFRRGGBB; a grey sample times 0x010101 fills all three channels, so 0x40 becomes 0xFF404040.
bool ReadRows(JpegReader& reader, LoadedImage& image, std::vector<JSAMPLE>& row) {
    if (setjmp(reader.error.jump)) return false;
    jpeg_start_decompress(&reader.info);
    const int components = reader.info.output_components;
    // The output size must equal the size the image was allocated with, or the loop would write
    // past image.bits and row.
    if (int(reader.info.output_width) != image.width ||
        int(reader.info.output_height) != image.height || (components != 3 && components != 1))
        return false;
    JSAMPROW rows[1] = {row.data()};
    while (reader.info.output_scanline < reader.info.output_height) {
        const size_t y = reader.info.output_scanline;
        if (jpeg_read_scanlines(&reader.info, rows, 1) != 1) return false;
        uint32_t* target = image.bits.data() + y * size_t(image.width);
        for (int x = 0; x < image.width; ++x) {
            const JSAMPLE* sample = &row[size_t(x) * size_t(components)];
            target[x] = components == 3 ? 0xFF000000u | uint32_t(sample[0]) << 16 |
                                              uint32_t(sample[1]) << 8 | sample[2]
                                        : 0xFF000000u | uint32_t(sample[0]) * 0x010101u;
        }
    }
    // Errors in data after the last row (further scans, markers) still make the file bad.
    jpeg_finish_decompress(&reader.info);
    return true;
}

} // namespace

namespace detail {

std::unique_ptr<LoadedImage> ReadJpeg(const std::string& path) {
    PakFileHandle file(PakOpen(path, "rb"));
    if (!file) return nullptr;
    JpegReader reader;
    // err must be set before jpeg_create_decompress, which needs it; progress and src are set
    // after that call, because creation clears the rest of the struct.
    reader.info.err = jpeg_std_error(&reader.error.manager);
    reader.error.manager.error_exit = ErrorExit;
    reader.error.manager.output_message = QuietMessage;
    jpeg_create_decompress(&reader.info);
    reader.progress.progress_monitor = LimitScans;
    reader.info.progress = &reader.progress;
    reader.source.manager.init_source = InitSource;
    reader.source.manager.fill_input_buffer = FillInputBuffer;
    reader.source.manager.skip_input_data = SkipInputData;
    reader.source.manager.resync_to_restart = jpeg_resync_to_restart;
    reader.source.manager.term_source = TermSource;
    // Not owned: file is declared before reader, so it is closed only after the decompressor has
    // been destroyed.
    reader.source.file = file.get();
    reader.info.src = &reader.source.manager;

    if (!ReadHeader(reader)) return nullptr;
    auto image = NewImage(reader.info.image_width, reader.info.image_height);
    if (!image) return nullptr;
    std::vector<JSAMPLE> row(size_t(image->width) * 3);
    if (!ReadRows(reader, *image, row)) return nullptr;
    return image;
}

} // namespace detail

namespace {

struct JpegWriter {
    jpeg_compress_struct info{};
    JpegError error{};
    ~JpegWriter() { jpeg_destroy_compress(&info); }
};

bool WriteAll(JpegWriter& writer, std::FILE* out, const LoadedImage& image,
              std::vector<JSAMPLE>& row) {
    if (setjmp(writer.error.jump)) return false;
    jpeg_stdio_dest(&writer.info, out);
    writer.info.image_width = JDIMENSION(image.width);
    writer.info.image_height = JDIMENSION(image.height);
    writer.info.input_components = 3;
    writer.info.in_color_space = JCS_RGB;
    // Width, height, component count and colour space must all be set before jpeg_set_defaults,
    // which reads the colour space.
    jpeg_set_defaults(&writer.info);
    jpeg_set_quality(&writer.info, kSaveQuality, TRUE);
    jpeg_start_compress(&writer.info, TRUE);
    JSAMPROW rows[1] = {row.data()};
    for (int y = 0; y < image.height; ++y) {
        const uint32_t* source = image.bits.data() + size_t(y) * size_t(image.width);
        for (size_t x = 0; x < size_t(image.width); ++x) {
            // Alpha is dropped: 0x80FF8040 becomes the samples 0xFF, 0x80, 0x40.
            row[x * 3] = JSAMPLE(source[x] >> 16);
            row[x * 3 + 1] = JSAMPLE(source[x] >> 8);
            row[x * 3 + 2] = JSAMPLE(source[x]);
        }
        jpeg_write_scanlines(&writer.info, rows, 1);
    }
    jpeg_finish_compress(&writer.info);
    return true;
}

} // namespace

bool SaveJpeg(const std::string& fileName, const LoadedImage& image) {
    if (image.width <= 0 || image.height <= 0 || image.width > JPEG_MAX_DIMENSION ||
        image.height > JPEG_MAX_DIMENSION ||
        image.bits.size() != size_t(image.width) * size_t(image.height))
        return false;
    AtomicFile out(fileName);
    if (!out.Stream()) return false;
    JpegWriter writer;
    writer.info.err = jpeg_std_error(&writer.error.manager);
    writer.error.manager.error_exit = ErrorExit;
    writer.error.manager.output_message = QuietMessage;
    jpeg_create_compress(&writer.info);
    std::vector<JSAMPLE> row(size_t(image.width) * 3);
    // Commit runs only after WriteAll has succeeded; a failed write leaves out uncommitted.
    return WriteAll(writer, out.Stream(), image, row) && out.Commit();
}

} // namespace Quilo::ImageLib
