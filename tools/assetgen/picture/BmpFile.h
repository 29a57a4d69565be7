// BmpFile: writes a picture as a Windows bitmap (.bmp), the one format the NSIS installer
// shows on its welcome, finish and header areas: 24 bits per pixel, uncompressed, rows
// stored bottom row first and padded to whole 32-bit words. The picture's alpha is
// dropped, so only opaque pictures come out as drawn.
#pragma once

#include "picture/Canvas.h"

#include <cstdint>
#include <vector>

namespace assetgen {

// The whole file; empty when the picture has no pixels or its file would not fit the
// format's 32-bit sizes.
std::vector<uint8_t> EncodeBmpFile(const Canvas& picture);

} // namespace assetgen
