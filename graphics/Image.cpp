/*
 * Base Image behaviour: copying, cel-grid geometry, and drawing operations that draw nothing. The
 * exceptions are DrawRect and FillSpans, which are built from FillRect, so a subclass that
 * overrides only FillRect also gets outlines and span fills.
 */
#include "graphics/Image.h"

#include <algorithm>

namespace Quilo {

// The file path and drawn flag are not copied, so they keep their defaults. The animation record
// is deep-copied, so the two images never share one.
Image::Image(const Image& other)
    : width_(other.width_), height_(other.height_), numRows_(other.numRows_),
      numCols_(other.numCols_),
      animInfo_(other.animInfo_ ? std::make_unique<CelAnimation>(*other.animInfo_) : nullptr) {}

Image::~Image() = default;

void Image::SetCelGrid(int numRows, int numCols) {
    // Clamping to 1 keeps the divisions in GetCelWidth, GetCelHeight and GetCelRect away from
    // zero.
    numRows_ = std::max(numRows, 1);
    numCols_ = std::max(numCols, 1);
}

Rect Image::GetCelRect(int cel) const {
    // The cel index runs row by row. With 4 columns, cel 6 is column 6 % 4 = 2, row 6 / 4 = 1.
    return GetCelRect(cel % numCols_, cel / numCols_);
}

Rect Image::GetCelRect(int column, int row) const {
    const int celWidth = GetCelWidth();
    const int celHeight = GetCelHeight();
    // Cel sizes come from integer division. With width 100 and 3 columns each cel is 33 wide, at x
    // 0, 33 and 66, so the last pixel column lies in no cel.
    return {column * celWidth, row * celHeight, celWidth, celHeight};
}

void Image::CopyAnimInfoFrom(const Image& other) {
    numRows_ = other.numRows_;
    numCols_ = other.numCols_;
    // Replaces this image's own record. It ends up null when the other image has none.
    animInfo_ = other.animInfo_ ? std::make_unique<CelAnimation>(*other.animInfo_) : nullptr;
}

bool Image::FillPolygonAccelerated(const PointF*, int, const Rect&, const Color&, DrawMode, int,
                                   int) {
    // The base image has no fast path, so the caller always fills by spans.
    return false;
}

void Image::FillRect(const Rect&, const Color&, DrawMode) {}

void Image::DrawRect(const Rect& rect, const Color& color, DrawMode mode) {
    const int x = rect.x;
    const int y = rect.y;
    const int w = rect.width;
    const int h = rect.height;
    // The top and bottom rows are w + 1 wide and the sides are h - 1 tall between them, so each
    // corner pixel is filled once. For example, {0, 0, 3, 2} fills rows y 0 and y 2 at x 0..3,
    // plus (0, 1) and (3, 1).
    FillRect({x, y, w + 1, 1}, color, mode);
    FillRect({x, y + h, w + 1, 1}, color, mode);
    FillRect({x, y + 1, 1, h - 1}, color, mode);
    FillRect({x + w, y + 1, 1, h - 1}, color, mode);
}

void Image::ClearRect(const Rect&) {}

void Image::DrawLine(double, double, double, double, const Color&, DrawMode) {}

void Image::DrawSmoothLine(double, double, double, double, const Color&) {}

void Image::FillSpans(const Span* spans, int count, const Color& color, DrawMode mode) {
    // Each span becomes a one-row FillRect.
    for (int i = 0; i < count; ++i)
        FillRect({spans[i].x, spans[i].y, spans[i].width, 1}, color, mode);
}

void Image::FillSpansWithCoverage(const Span*, int, const Color&, DrawMode, const uint8_t*, int,
                                  int, int) {}

void Image::Blt(Image&, int, int, const Rect&, const Color&, DrawMode) {}

void Image::BltSubpixel(Image&, float, float, const Rect&, const Rect&, const Color&, DrawMode) {}

void Image::BltTurned(Image&, float, float, const Rect&, const Rect&, const Color&, DrawMode,
                      double, float, float) {}

void Image::StretchBlt(Image&, const Rect&, const Rect&, const Rect&, const Color&, DrawMode,
                       bool) {}

void Image::BltTransformed(Image&, float, float, const Matrix3&, const Rect&, const Color&,
                           DrawMode, const Rect&, bool) {}

void Image::BltTexturedTriangles(Image&, const TriVertex (*)[3], int, const Rect&, const Color&,
                                 DrawMode, float, float, bool) {}

void Image::BltFlipped(Image&, int, int, const Rect&, const Color&, DrawMode) {}

void Image::StretchBltFlipped(Image&, const Rect&, const Rect&, const Rect&, const Color&, DrawMode,
                              bool) {}

} // namespace Quilo
