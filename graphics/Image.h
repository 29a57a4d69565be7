// Image: the abstract drawing target. It knows its size, its cel grid and its optional
// animation record (owned, copied deeply) and declares the drawing operations; the base
// versions draw nothing (DrawRect and FillSpans fall back on FillRect). MemoryImage
// implements them in software. Drawing never reports errors: operations with nothing to
// do return quietly.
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

    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }
    int GetNumRows() const { return numRows_; }
    int GetNumCols() const { return numCols_; }
    // The cel grid; values below 1 are taken as 1.
    void SetCelGrid(int numRows, int numCols);
    int GetCelWidth() const { return width_ / numCols_; }
    int GetCelHeight() const { return height_ / numRows_; }
    // Cel n lies at column n % numCols, row n / numCols.
    Rect GetCelRect(int cel) const;
    Rect GetCelRect(int column, int row) const;

    const std::string& GetFilePath() const { return filePath_; }
    void SetFilePath(std::string path) { filePath_ = std::move(path); }
    bool WasDrawn() const { return drawn_; }
    void SetDrawn(bool drawn) { drawn_ = drawn; }

    const CelAnimation* GetAnimInfo() const { return animInfo_.get(); }
    void SetAnimInfo(std::unique_ptr<CelAnimation> animInfo) { animInfo_ = std::move(animInfo); }
    // Takes the cel grid and a deep copy of the animation record of another image.
    void CopyAnimInfoFrom(const Image& other);

    virtual bool FillPolygonAccelerated(const PointF* vertices, int count, const Rect& clipRect,
                                        const Color& color, DrawMode mode, int tx, int ty);
    virtual void FillRect(const Rect& rect, const Color& color, DrawMode mode);
    // Outline covering (x, y) .. (x + width, y + height) inclusive.
    virtual void DrawRect(const Rect& rect, const Color& color, DrawMode mode);
    virtual void ClearRect(const Rect& rect);
    virtual void DrawLine(double x1, double y1, double x2, double y2, const Color& color,
                          DrawMode mode);
    virtual void DrawSmoothLine(double x1, double y1, double x2, double y2, const Color& color);
    virtual void FillSpans(const Span* spans, int count, const Color& color, DrawMode mode);
    // coverage holds coverWidth bytes per row of the box starting at (coverX, coverY).
    virtual void FillSpansWithCoverage(const Span* spans, int count, const Color& color,
                                       DrawMode mode, const uint8_t* coverage, int coverX,
                                       int coverY, int coverWidth);
    virtual void Blt(Image& src, int x, int y, const Rect& srcRect, const Color& color,
                     DrawMode mode);
    virtual void BltSubpixel(Image& src, float x, float y, const Rect& srcRect,
                             const Rect& clipRect, const Color& color, DrawMode mode);
    // Draws srcRect with its top-left at (x, y), turned by angle (radians, counter-clockwise
    // on screen) about the point (centerX, centerY) of srcRect, filtered.
    virtual void BltTurned(Image& src, float x, float y, const Rect& srcRect, const Rect& clipRect,
                           const Color& color, DrawMode mode, double angle, float centerX,
                           float centerY);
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
    virtual void BltFlipped(Image& src, int x, int y, const Rect& srcRect, const Color& color,
                            DrawMode mode);
    virtual void StretchBltFlipped(Image& src, const Rect& destRect, const Rect& srcRect,
                                   const Rect& clipRect, const Color& color, DrawMode mode,
                                   bool fastStretch);

  protected:
    bool drawn_ = false;
    std::string filePath_;
    int width_ = 0;
    int height_ = 0;
    int numRows_ = 1;
    int numCols_ = 1;
    std::unique_ptr<CelAnimation> animInfo_;
};

} // namespace Quilo
