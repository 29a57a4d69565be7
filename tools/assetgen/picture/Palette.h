// Palette: reduces a canvas to at most 256 distinct ARGB values with libimagequant
// (dithered), so that the game can hold every picture at one byte per pixel. A canvas
// that already has 256 values or fewer is left exactly as it is. Returns false (and
// leaves the canvas unchanged) only if the quantiser itself fails.
#pragma once

#include "picture/Canvas.h"

#include <string>

namespace assetgen {

inline constexpr int kMaxPaletteColours = 256;

int CountColours(const Canvas& canvas);
bool ReduceToPalette(Canvas& canvas);

// Reduces the canvas and writes it as PNG to `path` (atomically). False on failure.
bool WritePicture(Canvas canvas, const std::string& path);

} // namespace assetgen
