// The per-format readers behind ReadImageFile. Each opens its file through the file-access
// layer, closes it on every path, and returns null for anything it cannot decode.
#pragma once

#include "files/PakInterface.h"
#include "graphics/ImageFile.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Quilo::ImageLib::detail {

// An image of the given size with zeroed pixels, or null when the size is not positive or
// beyond the shared image limit (ImageSizeAllowed).
std::unique_ptr<LoadedImage> NewImage(int64_t width, int64_t height);

// The size of an open file in bytes (the position is restored), or -1.
int64_t FileSize(PakFile* file);

std::unique_ptr<LoadedImage> ReadTga(const std::string& path);
std::unique_ptr<LoadedImage> ReadGif(const std::string& path);
std::unique_ptr<LoadedImage> ReadPng(const std::string& path);
std::unique_ptr<LoadedImage> ReadJpeg(const std::string& path);
std::unique_ptr<LoadedImage> ReadJpeg2000(const std::string& path);

} // namespace Quilo::ImageLib::detail
