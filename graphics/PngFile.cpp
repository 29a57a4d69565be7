// PNG through libpng: reading through the file-access layer into 0xAARRGGBB words, and
// writing 8-bit RGBA files. libpng reports errors by longjmp, so the decode steps keep no
// C++ objects of their own: everything they fill lives in the caller's frame.
#include "files/AtomicFile.h"
#include "graphics/ImageReaders_internal.h"

#include <bit>
#include <csetjmp>
#include <png.h>

namespace Quilo::ImageLib {

// On a little-endian machine a word 0xAARRGGBB is the bytes B, G, R, A: libpng's
// blue-green-red order with alpha after.
static_assert(std::endian::native == std::endian::little);

namespace {

void QuietWarning(png_structp, png_const_charp) {}

// Errors are "no image" for the caller, never text on the console.
[[noreturn]] void QuietError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

void ReadFromLayer(png_structp png, png_bytep data, size_t length) {
    auto* file = static_cast<PakFile*>(png_get_io_ptr(png));
    if (PakRead(data, 1, length, file) != length) png_error(png, "Read Error");
}

struct PngReader {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngReader() { png_destroy_read_struct(&png, &info, nullptr); }
};

// Reads the header and sets up the transforms; fills width and height. False on any error.
bool ReadHeader(PngReader& reader, png_uint_32& width, png_uint_32& height) {
    if (setjmp(png_jmpbuf(reader.png))) return false;
    // The shared image limit, checked by libpng as soon as it reads the header.
    png_set_user_limits(reader.png, png_uint_32(kMaxImageSide), png_uint_32(kMaxImageSide));
    png_read_info(reader.png, reader.info);
    const int colorType = png_get_color_type(reader.png, reader.info);
    png_set_expand(reader.png);
    png_set_strip_16(reader.png);
    png_set_gray_to_rgb(reader.png);
    if (!(colorType & PNG_COLOR_MASK_ALPHA) &&
        !png_get_valid(reader.png, reader.info, PNG_INFO_tRNS))
        png_set_filler(reader.png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(reader.png);
    png_set_interlace_handling(reader.png);
    png_read_update_info(reader.png, reader.info);
    width = png_get_image_width(reader.png, reader.info);
    height = png_get_image_height(reader.png, reader.info);
    return png_get_rowbytes(reader.png, reader.info) == size_t(width) * 4;
}

bool ReadRows(PngReader& reader, std::vector<png_bytep>& rows) {
    if (setjmp(png_jmpbuf(reader.png))) return false;
    png_read_image(reader.png, rows.data());
    return true;
}

} // namespace

namespace detail {

std::unique_ptr<LoadedImage> ReadPng(const std::string& path) {
    PakFileHandle file(PakOpen(path, "rb"));
    if (!file) return nullptr;
    PngReader reader;
    reader.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, QuietError, QuietWarning);
    if (!reader.png) return nullptr;
    reader.info = png_create_info_struct(reader.png);
    if (!reader.info) return nullptr;
    png_set_read_fn(reader.png, file.get(), ReadFromLayer);

    png_uint_32 width = 0;
    png_uint_32 height = 0;
    if (!ReadHeader(reader, width, height) || !ImageSizeAllowed(width, height)) return nullptr;
    auto image = NewImage(width, height);
    if (!image) return nullptr;
    std::vector<png_bytep> rows(height);
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = reinterpret_cast<png_bytep>(image->bits.data() + size_t(y) * width);
    if (!ReadRows(reader, rows)) return nullptr;
    return image;
}

} // namespace detail

namespace {

struct PngWriter {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngWriter() { png_destroy_write_struct(&png, &info); }
};

bool WriteAll(PngWriter& writer, std::FILE* out, const LoadedImage& image,
              std::vector<png_bytep>& rows) {
    if (setjmp(png_jmpbuf(writer.png))) return false;
    png_init_io(writer.png, out);
    png_set_IHDR(writer.png, writer.info, png_uint_32(image.width), png_uint_32(image.height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(writer.png, writer.info);
    png_set_bgr(writer.png);
    png_write_image(writer.png, rows.data());
    png_write_end(writer.png, writer.info);
    return true;
}

} // namespace

bool SavePng(const std::string& fileName, const LoadedImage& image) {
    if (image.width <= 0 || image.height <= 0 ||
        image.bits.size() != size_t(image.width) * size_t(image.height))
        return false;
    AtomicFile out(fileName);
    if (!out.Stream()) return false;
    PngWriter writer;
    writer.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, QuietError, QuietWarning);
    if (!writer.png) return false;
    writer.info = png_create_info_struct(writer.png);
    if (!writer.info) return false;
    // libpng copies each row before transforming it, so the pixels are only read.
    std::vector<png_bytep> rows(size_t(image.height));
    for (int y = 0; y < image.height; ++y)
        rows[size_t(y)] = reinterpret_cast<png_bytep>(
            const_cast<uint32_t*>(image.bits.data() + size_t(y) * size_t(image.width)));
    return WriteAll(writer, out.Stream(), image, rows) && out.Commit();
}

} // namespace Quilo::ImageLib
