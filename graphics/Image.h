// Image: the abstract drawing target. It knows its size, its cel grid and its optional
// animation record (owned, copied deeply) and declares the drawing operations; the base
// versions draw nothing (DrawRect and FillSpans fall back on FillRect). MemoryImage
// implements them in software. Drawing never reports errors: operations with nothing to
// do return quietly.
//
// In the drawing operations (those Graphics calls), rectangles and positions are in this
// image's pixels, already translated; `clipRect` limits what is touched; `color` is the
// fill colour, or modulates the source's pixels in the image draws; `mode` blends normally
// or additively. A source image is borrowed for the call.
#pragma once

#include "graphics/CelAnimation.h"
#include "graphics/Color.h"
#include "graphics/DrawMode.h"
#include "graphics/Geometry.h"
#include "graphics/Rect.h"

#include <memory>
#include <string>

namespace Quilo {

class Image {
  public:
    Image() = default;
    // Copies size, cel grid and animation record; the copy's file path is empty and it has
    // not been drawn.
    Image(const Image& other);
    Image& operator=(const Image&) = delete;
    virtual ~Image();

    // The size in pixels.
    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }
    // The cel grid: rows and columns of equal cels (1 by 1 for a plain picture).
    int GetNumRows() const { return numRows_; }
    int GetNumCols() const { return numCols_; }
    // The cel grid; values below 1 are taken as 1.
    void SetCelGrid(int numRows, int numCols);
    // One cel's size in pixels.
    int GetCelWidth() const { return width_ / numCols_; }
    int GetCelHeight() const { return height_ / numRows_; }
    // Cel n lies at column n % numCols, row n / numCols.
    Rect GetCelRect(int cel) const;
    Rect GetCelRect(int column, int row) const;

    // The file the image was loaded from, for reports ("" for a made one).
    const std::string& GetFilePath() const { return filePath_; }
    void SetFilePath(std::string path) { filePath_ = std::move(path); }
    // Whether the image has been drawn since the flag was last cleared (image reports).
    bool WasDrawn() const { return drawn_; }
    void SetDrawn(bool drawn) { drawn_ = drawn; }

    // The cel animation record, or null; the image owns it.
    const CelAnimation* GetAnimInfo() const { return animInfo_.get(); }
    void SetAnimInfo(std::unique_ptr<CelAnimation> animInfo) { animInfo_ = std::move(animInfo); }
    // Takes the cel grid and a deep copy of the animation record of another image.
    void CopyAnimInfoFrom(const Image& other);

    // --- Drawing operations ---
    // Fills a polygon (count corners, moved by (tx, ty)) where the image can do it faster
    // than by spans; false leaves it to the caller.
    virtual bool FillPolygonAccelerated(const PointF* vertices, int count, const Rect& clipRect,
                                        const Color& color, DrawMode mode, int tx, int ty);
    // Fills the rectangle with the colour.
    virtual void FillRect(const Rect& rect, const Color& color, DrawMode mode);
    // Outline covering (x, y) .. (x + width, y + height) inclusive.
    virtual void DrawRect(const Rect& rect, const Color& color, DrawMode mode);
    // Sets the rectangle's pixels to transparent black.
    virtual void ClearRect(const Rect& rect);
    // A one-pixel line from (x1, y1) to (x2, y2), both ends drawn.
    virtual void DrawLine(double x1, double y1, double x2, double y2, const Color& color,
                          DrawMode mode);
    // An anti-aliased one-pixel line.
    virtual void DrawSmoothLine(double x1, double y1, double x2, double y2, const Color& color);
    // Fills horizontal runs of pixels (a scan-converted shape).
    virtual void FillSpans(const Span* spans, int count, const Color& color, DrawMode mode);
    // coverage holds coverWidth bytes per row of the box starting at (coverX, coverY).
    virtual void FillSpansWithCoverage(const Span* spans, int count, const Color& color,
                                       DrawMode mode, const uint8_t* coverage, int coverX,
                                       int coverY, int coverWidth);
    // Draws srcRect of `src` with its top-left at (x, y).
    virtual void Blt(Image& src, int x, int y, const Rect& srcRect, const Color& color,
                     DrawMode mode);
    // As Blt at a fractional position, filtered.
    virtual void BltSubpixel(Image& src, float x, float y, const Rect& srcRect,
                             const Rect& clipRect, const Color& color, DrawMode mode);
    // Draws srcRect with its top-left at (x, y), turned by angle (radians, counter-clockwise
    // on screen) about the point (centerX, centerY) of srcRect, filtered.
    virtual void BltTurned(Image& src, float x, float y, const Rect& srcRect, const Rect& clipRect,
                           const Color& color, DrawMode mode, double angle, float centerX,
                           float centerY);
    // Stretches srcRect onto destRect (nearest pixel with fastStretch, else smoothed).
    virtual void StretchBlt(Image& src, const Rect& destRect, const Rect& srcRect,
                            const Rect& clipRect, const Color& color, DrawMode mode,
                            bool fastStretch);
    // srcRect's corners (0, 0) .. (width, height) through matrix, then moved by (x, y);
    // blend samples bilinearly instead of the nearest pixel.
    virtual void BltTransformed(Image& src, float x, float y, const Matrix3& matrix,
                                const Rect& clipRect, const Color& color, DrawMode mode,
                                const Rect& srcRect, bool blend);
    // triangles holds count triangles of three corners each; (u, v) run 0..1 across the
    // whole source; (tx, ty) moves every corner.
    virtual void BltTexturedTriangles(Image& src, const TriVertex (*triangles)[3], int count,
                                      const Rect& clipRect, const Color& color, DrawMode mode,
                                      float tx, float ty, bool blend);
    // As Blt, mirrored left to right.
    virtual void BltFlipped(Image& src, int x, int y, const Rect& srcRect, const Color& color,
                            DrawMode mode);
    // As StretchBlt, mirrored left to right.
    virtual void StretchBltFlipped(Image& src, const Rect& destRect, const Rect& srcRect,
                                   const Rect& clipRect, const Color& color, DrawMode mode,
                                   bool fastStretch);

  protected:
    bool drawn_ = false;                     // see WasDrawn
    std::string filePath_;                   // see GetFilePath
    int width_ = 0;                          // pixels across
    int height_ = 0;                         // pixels down
    int numRows_ = 1;                        // the cel grid (at least 1)
    int numCols_ = 1;                        // see numRows_
    std::unique_ptr<CelAnimation> animInfo_; // see GetAnimInfo
};

} // namespace Quilo
