// Graphics: the drawing context handed to everything that paints. It carries a
// destination image (borrowed; without one it draws into a shared empty 0x0 image), a
// translation, a scale for plain image draws, a clip rectangle, a colour, a font
// (borrowed, may be none), a draw mode and a few switches, plus a stack of saved states.
// Each request becomes one call on the destination's drawing interface with translated
// (truncated toward zero) and clipped integer rectangles. Nothing here reports errors:
// requests with nothing to draw return quietly.
#pragma once

#include "graphics/Color.h"
#include "graphics/DrawMode.h"
#include "graphics/Rect.h"

#include <memory>
#include <string>
#include <vector>

namespace Quilo {

class Font;
class Image;
// What PushState saves and PopState restores of a Graphics' settings.
struct GraphicsState {
    Image* destImage = nullptr; // never null once a Graphics is made
    float transX = 0;           // added to every x given (pixels)
    float transY = 0;           // added to every y given (pixels)
    float scaleX = 1;           // plain image draws are scaled by this across
    float scaleY = 1;           // and by this down
    float scaleOrigX = 0;       // about this fixed point
    float scaleOrigY = 0;       // see scaleOrigX
    Rect clipRect;              // in destination pixels
    Color color{0, 0, 0, 255};  // of fills, outlines and text
    Font* font = nullptr;       // of text (borrowed); none draws no text
    DrawMode drawMode = DrawMode::Normal; // how drawn pixels meet the destination
    bool colorizeImages = false;          // images are modulated by the colour
    bool fastStretch = false;             // stretch by nearest pixel rather than smoothly
    bool writeColoredString = true;       // "^RRGGBB^" codes switch the text colour
    bool linearBlend = false;             // blend in linear light where the destination can
};

class Graphics : private GraphicsState {
  public:
    // Where text goes within a width.
    enum Justification { kCentre = 0, kRight = 1, kLeft = -1 };

    // Draws into the shared empty image.
    Graphics();
    // Draws into `dest` (borrowed; it must outlive the Graphics), clipped to it.
    explicit Graphics(Image& dest);
    // Copies the state, not the stack.
    Graphics(const Graphics& other);
    Graphics& operator=(const Graphics& other);

    // A heap copy of this graphics (state only); the caller owns it.
    std::unique_ptr<Graphics> Create() const;
    // Saves the settings (translation, clip, colour, font, modes) on the stack.
    void PushState();
    // Restores the last pushed state; nothing on an empty stack.
    void PopState();

    // The image drawn into (never null).
    Image* GetDestImage() const { return destImage; }
    // The font of text (borrowed; it must outlive its use here); null draws no text.
    void SetFont(Font* f) { font = f; }
    Font* GetFont() const { return font; }
    // The colour of fills, outlines and text (and of images with SetColorizeImages).
    void SetColor(const Color& c) { color = c; }
    const Color& GetColor() const { return color; }
    // Normal blending or additive (DrawMode.h).
    void SetDrawMode(DrawMode mode) { drawMode = mode; }
    DrawMode GetDrawMode() const { return drawMode; }
    // Images drawn are multiplied by the colour (tinting, fading by its alpha).
    void SetColorizeImages(bool on) { colorizeImages = on; }
    bool GetColorizeImages() const { return colorizeImages; }
    // Stretched images take the nearest pixel instead of a smoothed one.
    void SetFastStretch(bool on) { fastStretch = on; }
    bool GetFastStretch() const { return fastStretch; }
    // Blending in linear light, where the destination supports it.
    void SetLinearBlend(bool on) { linearBlend = on; }
    bool GetLinearBlend() const { return linearBlend; }
    // Whether "^RRGGBB^" codes in DrawCodedString switch the colour (else drawn as text).
    void SetWriteColoredString(bool on) { writeColoredString = on; }
    bool GetWriteColoredString() const { return writeColoredString; }
    // Scale of plain image draws about the fixed point (originX, originY).
    void SetScale(float sx, float sy, float originX, float originY);

    // Moves the origin by (dx, dy) pixels; positions given later are relative to it.
    void Translate(float dx, float dy);
    // The origin's place in the destination image.
    float GetTransX() const { return transX; }
    float GetTransY() const { return transY; }
    // Narrows the clip to its overlap with (x, y, w, h) taken in translated coordinates.
    void ClipRect(int x, int y, int w, int h);
    void ClipRect(const Rect& r) { ClipRect(r.x, r.y, r.width, r.height); }
    // Replaces the clip by (x, y, w, h) translated, limited to the destination image.
    void SetClipRect(int x, int y, int w, int h);
    // The clip in destination pixels.
    const Rect& GetClipRect() const { return clipRect; }

    // Fills w by h pixels at (x, y) with the colour, blended by its alpha.
    void FillRect(int x, int y, int w, int h);
    void FillRect(const Rect& r) { FillRect(r.x, r.y, r.width, r.height); }
    // Outline covering (x, y) .. (x + w, y + h) inclusive: w+1 by h+1 pixels.
    void DrawRect(int x, int y, int w, int h);
    void DrawRect(const Rect& r) { DrawRect(r.x, r.y, r.width, r.height); }
    // Sets the pixels of the clipped rectangle to transparent black.
    void ClearRect(int x, int y, int w, int h);
    void ClearRect(const Rect& r) { ClearRect(r.x, r.y, r.width, r.height); }

    // Draws the whole image with its top-left at (x, y), scaled by SetScale.
    void DrawImage(Image& image, int x, int y);
    // Draws the part srcRect of the image; nothing when srcRect reaches past the image's right or
    // bottom edge.
    void DrawImage(Image& image, int x, int y, const Rect& srcRect);
    // Stretches srcRect onto destRect.
    void DrawImage(Image& image, const Rect& destRect, const Rect& srcRect);
    // Draws one cel of the image's grid (Image::SetCelGrid), by number (row by row) or by
    // column and row; nothing for a cel outside the grid.
    void DrawCel(Image& image, int x, int y, int cel);
    void DrawCel(Image& image, int x, int y, int column, int row);
    // Corners unscaled, edges and centre tiled (never stretched).
    void DrawImageNineSlice(const Rect& destRect, Image& image);
    void DrawImageNineSlice(const Rect& destRect, const Rect& srcRect, Image& image);

    // Draws UTF-8 text in the font and colour; y is the baseline. Nothing without a font.
    void DrawString(const std::string& text, int x, int y);
    // Draws (when draw) and measures text[offset, offset+length) with "^RRGGBB^" colour
    // codes ("^^" is one "^", "^oldclr^" is oldColor); justification within width:
    // kCentre, kRight, anything else left. length -1: to the end; oldColor -1: the
    // current colour. Returns the width in pixels. Without a font: 0.
    int DrawCodedString(const std::string& text, int x, int y, int width, int justification,
                        bool draw = true, int offset = 0, int length = -1, int64_t oldColor = -1);
    // Word-wraps text into rect.width; lineSpacing -1 is the font's. Returns the height used.
    int DrawWrappedText(const Rect& rect, const std::string& text, int lineSpacing = -1,
                        int justification = kLeft);
    // The height DrawWrappedText would return for that width, drawing nothing.
    int MeasureWrappedText(int width, const std::string& text, int lineSpacing = -1);

  private:
    // A position given to an operation, in destination pixels (truncated toward zero).
    int ToDestX(int x) const { return int(float(x) + transX); }
    int ToDestY(int y) const { return int(float(y) + transY); }
    // Images are modulated by the colour only when colorize images is set.
    Color ImageColor() const;
    // One line of wrapped text: false when start is at or past the end of text.
    bool WriteWrappedLine(const std::string& text, size_t start, size_t end, const Rect& rect,
                          int y, int justification, int64_t oldColor);

    std::vector<GraphicsState> stateStack_;
};

} // namespace Quilo
