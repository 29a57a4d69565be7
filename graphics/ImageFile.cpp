/*
 * Loads a named picture by trying the image loaders in a fixed order of file types, and optionally
 * merges a greyscale alpha companion into it. It also provides helpers the loaders share. Split
 * separates the name into base and extension, and ReadColorImage tries each allowed type in turn
 * until one loader succeeds. ReadImageFile then calls itself, with companion lookup off, for the
 * "_"-prefixed and then the "_"-suffixed name. The companion's low byte becomes the alpha of the
 * colour pixels.
 */
#include "graphics/ImageFile.h"

#include "graphics/ImageReaders_internal.h"

#include <array>
#include <cctype>

namespace Quilo::ImageLib {

namespace detail {

// Returns null for a non-positive size or one beyond the image limit. Otherwise the pixels start
// zeroed, which is transparent black.
std::unique_ptr<LoadedImage> NewImage(int64_t width, int64_t height) {
    if (width <= 0 || height <= 0 || !ImageSizeAllowed(width, height)) return nullptr;
    auto image = std::make_unique<LoadedImage>();
    image->width = int(width);
    image->height = int(height);
    // One word to spare, so that an image taking over the pixels adds its end marker in
    // place instead of copying them.
    image->bits.reserve(size_t(width * height) + 1);
    image->bits.assign(size_t(width * height), 0);
    return image;
}

// Measures the file by seeking to its end and then back to where it was. Returns -1 if the
// position cannot be read or the seek fails.
int64_t FileSize(PakFile* file) {
    const int64_t here = PakTell(file);
    if (here < 0 || PakSeek(file, 0, SEEK_END) != 0) return -1;
    const int64_t size = PakTell(file);
    PakSeek(file, here, SEEK_SET);
    return size;
}

} // namespace detail

namespace {

// The colour a bare alpha mask is painted in (white).
constexpr uint32_t kAlphaImageColor = 0xFFFFFF;

// Alpha is taken from the low byte of alphaSource, and the colour keeps its RGB. For example, a
// grey companion pixel 0xFF808080 gives alpha 0x80.
constexpr uint32_t WithAlpha(uint32_t color, uint32_t alphaSource) {
    return (alphaSource & 0xFF) << 24 | (color & 0xFFFFFF);
}

struct FileType {
    const char* extension;
    std::unique_ptr<LoadedImage> (*read)(const std::string& path);
};

// The first loader in this order that returns an image wins. Both JPEG 2000 extensions use the
// same reader.
constexpr std::array<FileType, 6> kTypeOrder{{
    {".tga", detail::ReadTga},
    {".jpg", detail::ReadJpeg},
    {".png", detail::ReadPng},
    {".gif", detail::ReadGif},
    {".j2k", detail::ReadJpeg2000},
    {".jp2", detail::ReadJpeg2000},
}};

bool EqualIgnoringCase(const std::string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    // Equal only when both strings end together, so ".pn" does not match ".png".
    return i == a.size() && b[i] == '\0';
}

// The picture name split at its extension; a dot before the last separator is no extension.
struct SplitName {
    std::string base;
    std::string extension;
    size_t fileStart = 0; // where the file part begins (just after the last separator)
};

// For "pictures/Card.png" this gives base "pictures/Card", extension ".png" and fileStart 9. For
// "dir.v2/Card" there is no extension, because the dot comes before the separator.
SplitName Split(const std::string& fileName) {
    const size_t separator = fileName.find_last_of("\\/");
    const size_t dot = fileName.rfind('.');
    SplitName split;
    split.fileStart = separator == std::string::npos ? 0 : separator + 1;
    if (dot != std::string::npos && (separator == std::string::npos || dot > separator)) {
        split.base = fileName.substr(0, dot);
        split.extension = fileName.substr(dot);
    } else {
        split.base = fileName;
    }
    return split;
}

std::unique_ptr<LoadedImage> ReadColorImage(const SplitName& name) {
    for (const FileType& type : kTypeOrder) {
        // When the name has an extension, only matching types are tried. An extension not in the
        // table therefore yields null. The path is rebuilt from base and the table's lowercase
        // extension.
        if (!name.extension.empty() && !EqualIgnoringCase(name.extension, type.extension)) continue;
        if (auto image = type.read(name.base + type.extension)) return image;
    }
    return nullptr;
}

} // namespace

std::unique_ptr<LoadedImage> ReadImageFile(const std::string& fileName, bool lookForAlphaImage) {
    const SplitName name = Split(fileName);
    std::unique_ptr<LoadedImage> image = ReadColorImage(name);
    if (!lookForAlphaImage) return image;

    // The companion is looked for first with "_" before the file part, then with "_" appended to
    // the whole name. Passing false stops companions being looked up for companions.
    std::unique_ptr<LoadedImage> alpha = ReadImageFile(
        fileName.substr(0, name.fileStart) + "_" + fileName.substr(name.fileStart), false);
    if (!alpha) alpha = ReadImageFile(fileName + "_", false);
    if (!alpha) return image;

    // With no colour image, the companion alone is returned as a white image carrying its own
    // alpha.
    if (!image) {
        for (uint32_t& pixel : alpha->bits)
            pixel = WithAlpha(kAlphaImageColor, pixel);
        return alpha;
    }
    // A companion of a different size is ignored, and the colour image is returned unchanged.
    if (alpha->width == image->width && alpha->height == image->height) {
        for (size_t i = 0; i < image->bits.size(); ++i)
            image->bits[i] = WithAlpha(image->bits[i], alpha->bits[i]);
    }
    return image;
}

} // namespace Quilo::ImageLib
