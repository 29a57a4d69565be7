// IconFile: packs square pictures into a Windows icon file (.ico), the icon the Windows
// program carries in its resources and its installer's shortcuts show. Every picture is
// stored uncompressed at 32 bits with its alpha (what Windows shows from XP on) plus the
// one-bit mask older readers use, set where the picture is fully transparent.
#pragma once

#include "picture/Canvas.h"

#include <cstdint>
#include <vector>

namespace assetgen {

// Sides an icon file can describe: 1 to 256 pixels.
inline constexpr int kMaxIconSide = 256;

// The whole file; empty when there is no picture or one is not square or too large.
std::vector<uint8_t> EncodeIconFile(const std::vector<Canvas>& pictures);

} // namespace assetgen
