// Graphics state, rectangles and image placement. Text is in GraphicsText.cpp.
#include "graphics/Graphics.h"

#include "graphics/Image.h"

#include <cmath>

namespace Quilo {

namespace {

// One instance, made on first use and shared by every default-constructed Graphics.
Image& SharedEmptyImage() {
    static Image empty;
    return empty;
}

} // namespace

Graphics::Graphics() : Graphics(SharedEmptyImage()) {}

Graphics::Graphics(Image& dest) {
    destImage = &dest;
    // The clip starts as the whole destination.
    clipRect = {0, 0, dest.GetWidth(), dest.GetHeight()};
}

// Only the GraphicsState base is copied, so the copy starts with an empty stack and cannot pop
// states pushed on the original.
Graphics::Graphics(const Graphics& other) : GraphicsState(other) {}

Graphics& Graphics::operator=(const Graphics& other) {
    // Assignment likewise keeps this object's own stack.
    GraphicsState::operator=(other);
    return *this;
}

std::unique_ptr<Graphics> Graphics::Create() const {
    return std::make_unique<Graphics>(*this);
}

void Graphics::PushState() {
    // Slices *this down to its GraphicsState, saving destination, transform, clip, colour, font
    // and switches.
    stateStack_.push_back(*this);
}

void Graphics::PopState() {
    if (stateStack_.empty()) return;
    GraphicsState::operator=(stateStack_.back());
    stateStack_.pop_back();
}

void Graphics::SetScale(float sx, float sy, float originX, float originY) {
    scaleX = sx;
    scaleY = sy;
    scaleOrigX = originX;
    scaleOrigY = originY;
}

void Graphics::Translate(float dx, float dy) {
    transX += dx;
    transY += dy;
}

void Graphics::ClipRect(int x, int y, int w, int h) {
    // Only narrows: the result is the overlap with the current clip. x and y are translated, w and
    // h are not; with transX 10.7 and x 5 the clip starts at int(15.7) = 15.
    clipRect = clipRect.Intersection({ToDestX(x), ToDestY(y), w, h});
}

void Graphics::SetClipRect(int x, int y, int w, int h) {
    // Unlike ClipRect this can widen the clip, but never past the destination image.
    clipRect = Rect{ToDestX(x), ToDestY(y), w, h}.Intersection(
        {0, 0, destImage->GetWidth(), destImage->GetHeight()});
}

Color Graphics::ImageColor() const {
    return colorizeImages ? color : kWhite;
}

void Graphics::FillRect(int x, int y, int w, int h) {
    if (color.alpha == 0) return;
    const Rect area = Rect{ToDestX(x), ToDestY(y), w, h}.Intersection(clipRect);
    if (!area.IsEmpty()) destImage->FillRect(area, color, drawMode);
}

void Graphics::DrawRect(int x, int y, int w, int h) {
    if (color.alpha == 0) return;
    const Rect outline{ToDestX(x), ToDestY(y), w + 1, h + 1};
    // If the whole (w+1) x (h+1) outline lies inside the clip, the destination draws it in one
    // call. Otherwise four clipped fills are used.
    if (outline.Intersection(clipRect) == outline) {
        destImage->DrawRect({outline.x, outline.y, w, h}, color, drawMode);
        return;
    }
    // Top and bottom rows span w+1; the sides run between them with h-1 pixels, so no corner is
    // drawn twice under alpha blending. For w 4, h 3: rows of 5 pixels at y and y+3, sides at y+1
    // .. y+2.
    FillRect(x, y, w + 1, 1);
    FillRect(x, y + h, w + 1, 1);
    FillRect(x, y + 1, 1, h - 1);
    FillRect(x + w, y + 1, 1, h - 1);
}

void Graphics::ClearRect(int x, int y, int w, int h) {
    const Rect area = Rect{ToDestX(x), ToDestY(y), w, h}.Intersection(clipRect);
    if (!area.IsEmpty()) destImage->ClearRect(area);
}

void Graphics::DrawImage(Image& image, int x, int y) {
    // A scaled draw goes through the srcRect overload with the whole image.
    if (scaleX != 1 || scaleY != 1) {
        DrawImage(image, x, y, Rect{0, 0, image.GetWidth(), image.GetHeight()});
        return;
    }
    const int destX = ToDestX(x);
    const int destY = ToDestY(y);
    const Rect area =
        Rect{destX, destY, image.GetWidth(), image.GetHeight()}.Intersection(clipRect);
    if (area.IsEmpty()) return;
    // The source offset is what the clip trimmed off the left and top: destX -3 against a clip at
    // 0 gives area.x 0 and source x 3.
    destImage->Blt(image, area.x, area.y, {area.x - destX, area.y - destY, area.width, area.height},
                   ImageColor(), drawMode);
}

void Graphics::DrawImage(Image& image, int x, int y, const Rect& srcRect) {
    // Only the right and bottom edges are checked, before any scaling.
    if (srcRect.x + srcRect.width > image.GetWidth() ||
        srcRect.y + srcRect.height > image.GetHeight())
        return;
    const int destX = ToDestX(x);
    const int destY = ToDestY(y);
    if (scaleX != 1 || scaleY != 1) {
        // The position scales about the origin: destX 20, origin 10, scale 1.5 gives floor(15) +
        // 10 = 25. The size rounds up: width 5 gives ceil(7.5) = 8. StretchBlt clips this itself,
        // using clipRect.
        const Rect scaled{int(std::floor((float(destX) - scaleOrigX) * scaleX) + scaleOrigX),
                          int(std::floor((float(destY) - scaleOrigY) * scaleY) + scaleOrigY),
                          int(std::ceil(float(srcRect.width) * scaleX)),
                          int(std::ceil(float(srcRect.height) * scaleY))};
        destImage->StretchBlt(image, scaled, srcRect, clipRect, ImageColor(), drawMode,
                              fastStretch);
        return;
    }
    const Rect area = Rect{destX, destY, srcRect.width, srcRect.height}.Intersection(clipRect);
    if (area.IsEmpty()) return;
    destImage->Blt(
        image, area.x, area.y,
        {srcRect.x + area.x - destX, srcRect.y + area.y - destY, area.width, area.height},
        ImageColor(), drawMode);
}

void Graphics::DrawImage(Image& image, const Rect& destRect, const Rect& srcRect) {
    const Rect area{ToDestX(destRect.x), ToDestY(destRect.y), destRect.width, destRect.height};
    // destRect is translated but not scaled by SetScale.
    destImage->StretchBlt(image, area, srcRect, clipRect, ImageColor(), drawMode, fastStretch);
}

void Graphics::DrawCel(Image& image, int x, int y, int cel) {
    // Cels count row by row: cel 7 with 3 columns is column 1, row 2.
    DrawCel(image, x, y, cel % image.GetNumCols(), cel / image.GetNumCols());
}

void Graphics::DrawCel(Image& image, int x, int y, int column, int row) {
    if (column < 0 || row < 0 || column >= image.GetNumCols() || row >= image.GetNumRows()) return;
    DrawImage(image, x, y, image.GetCelRect(column, row));
}

void Graphics::DrawImageNineSlice(const Rect& destRect, Image& image) {
    DrawImageNineSlice(destRect, {0, 0, image.GetWidth(), image.GetHeight()}, image);
}

void Graphics::DrawImageNineSlice(const Rect& d, const Rect& s, Image& image) {
    if (s.width <= 0 || s.height <= 0) return;
    // Corners take a third of each side and the middle takes the rest: width 10 gives cw 3, mw 4;
    // width 2 gives cw 0, mw 2.
    const int cw = s.width / 3;
    const int ch = s.height / 3;
    const int mw = s.width - 2 * cw;
    const int mh = s.height - 2 * ch;
    const int right = d.x + d.width - cw;
    const int bottom = d.y + d.height - ch;
    const int srcRight = s.x + s.width - cw;
    const int srcBottom = s.y + s.height - ch;
    // Tiles needed to cover length with pieces of size piece (mw, mh are at least 1).
    const auto tiles = [](int length, int piece) {
        return length > 0 ? (length + piece - 1) / piece : 0;
    };

    DrawImage(image, d.x, d.y, {s.x, s.y, cw, ch});
    DrawImage(image, right, d.y, {srcRight, s.y, cw, ch});
    DrawImage(image, d.x, bottom, {s.x, srcBottom, cw, ch});
    DrawImage(image, right, bottom, {srcRight, srcBottom, cw, ch});

    // For a destination width of 20 with cw 3, the 14 pixels between corners need 4 tiles of 4.
    // The last one overshoots, and the narrowed clip cuts it off.
    const int across = tiles(d.width - 2 * cw, mw);
    const int down = tiles(d.height - 2 * ch, mh);
    {
        // Each band draws through a copy, so its narrowed clip never reaches this Graphics. The
        // clip is given in the same translated coordinates as d.
        Graphics edges(*this);
        edges.ClipRect(d.x + cw, d.y, d.width - 2 * cw, d.height);
        for (int i = 0; i < across; ++i) {
            edges.DrawImage(image, d.x + cw + i * mw, d.y, {s.x + cw, s.y, mw, ch});
            edges.DrawImage(image, d.x + cw + i * mw, bottom, {s.x + cw, srcBottom, mw, ch});
        }
    }
    {
        Graphics edges(*this);
        edges.ClipRect(d.x, d.y + ch, d.width, d.height - 2 * ch);
        for (int j = 0; j < down; ++j) {
            edges.DrawImage(image, d.x, d.y + ch + j * mh, {s.x, s.y + ch, cw, mh});
            edges.DrawImage(image, right, d.y + ch + j * mh, {srcRight, s.y + ch, cw, mh});
        }
    }
    // The centre is tiled down and across, clipped to the area inside all four edges.
    Graphics centre(*this);
    centre.ClipRect(d.x + cw, d.y + ch, d.width - 2 * cw, d.height - 2 * ch);
    for (int j = 0; j < down; ++j)
        for (int i = 0; i < across; ++i)
            centre.DrawImage(image, d.x + cw + i * mw, d.y + ch + j * mh,
                             {s.x + cw, s.y + ch, mw, mh});
}

} // namespace Quilo
