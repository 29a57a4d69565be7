// Image files: turning a picture name such as "pictures/Card" into 32-bit ARGB pixels, and
// writing pixels back out as PNG or JPEG.
//
// ReadImageFile tries, in order, NAME.tga, .jpg, .png, .gif, .j2k and .jp2 (only the type
// of the name's own extension when it has one) and, when asked, merges a greyscale alpha
// companion ("pictures/_Card" or "pictures/Card_") into the colour image. Every read goes
// through the file-access layer (files/PakInterface.h), so pictures may come from a pak
// archive or from loose files.
//
// Ownership: the caller owns the returned loader image. Failure: every problem (missing
// file, wrong signature, unsupported layout, corrupt or truncated data, an image larger
// than graphics/ImageLimits.h allows) yields "no image" (null) and nothing is reported; the caller
// words any message. SavePng/SaveJpeg write a plain file (never through the archive), atomically:
// a temporary file is written and renamed over the target, so a failed save leaves any
// earlier file in place; they return false on any failure.
#pragma once

#include "graphics/ImageLimits.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Quilo::ImageLib {

// The loader image: width x height words 0xAARRGGBB, top row first, no row gaps.
// It is not the drawing Image (graphics/Image.h): put it into a MemoryImage with
// SetPixels or AdoptPixels to draw it.
struct LoadedImage {
    int width = 0;              // pixels across
    int height = 0;             // pixels down
    std::vector<uint32_t> bits; // width·height words
};

// Reads the picture `fileName` (see above); null when it cannot be read.
std::unique_ptr<LoadedImage> ReadImageFile(const std::string& fileName,
                                           bool lookForAlphaImage = true);

// Writes the image as a PNG (with alpha) or a JPEG (quality 80, alpha dropped) file;
// false on any failure, any earlier file kept.
bool SavePng(const std::string& fileName, const LoadedImage& image);
bool SaveJpeg(const std::string& fileName, const LoadedImage& image);

} // namespace Quilo::ImageLib
