/*
 * Gives MemoryImage its line, span-coverage, sub-pixel, rotated, transformed and textured-triangle
 * operations as bodies that take every argument and do nothing with them: each call returns at
 * once, and neither this image nor any source image passed in is read or changed.
 */
#include "graphics/MemoryImage.h"

namespace Quilo {

void MemoryImage::DrawLine(double, double, double, double, const Color&, DrawMode) {}
void MemoryImage::DrawSmoothLine(double, double, double, double, const Color&) {}
void MemoryImage::FillSpansWithCoverage(const Span*, int, const Color&, DrawMode, const uint8_t*,
                                        int, int, int) {}
void MemoryImage::BltSubpixel(Image&, float, float, const Rect&, const Rect&, const Color&,
                              DrawMode) {}
void MemoryImage::BltTurned(Image&, float, float, const Rect&, const Rect&, const Color&, DrawMode,
                            double, float, float) {}
void MemoryImage::BltTransformed(Image&, float, float, const Matrix3&, const Rect&, const Color&,
                                 DrawMode, const Rect&, bool) {}
void MemoryImage::BltTexturedTriangles(Image&, const TriVertex (*)[3], int, const Rect&,
                                       const Color&, DrawMode, float, float, bool) {}

} // namespace Quilo
