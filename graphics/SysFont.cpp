/*
 * Draws and measures text with a system typeface. Open finds a font file for the name and style,
 * opens it through FreeTypeFace at a pixel height and sets the ascent and height. DrawString
 * renders each glyph once, composites copies into a transparent ARGB picture and draws that
 * picture with Graphics::DrawImage at the baseline.
 */
#include "graphics/SysFont.h"

#include "graphics/DDImage.h"
#include "graphics/FontText.h"
#include "graphics/FreeTypeFace.h"
#include "graphics/Graphics.h"
#include "graphics/ImageLimits.h"
#include "graphics/MemoryImage.h"
#include "platform/FontFiles.h"
#include "platform/ScreenDpi.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace Quilo {

namespace {

// Windows-style point sizes are at 72 points per inch.
constexpr int PixelHeight(int pointSize, int pixelsPerInch) {
    // Adding 36 rounds half up: 11 pt at 96 ppi gives (1056 + 36) / 72 = 15, where the exact value
    // is 14.67.
    return (pointSize * pixelsPerInch + 36) / 72;
}

// Straight-alpha "over" of one colour with coverage onto an ARGB pixel.
constexpr uint32_t BlendOver(uint32_t dst, const Color& color, int coverage) {
    // Coverage scales the colour's alpha, so coverage 128 with alpha 255 gives a = 128. Onto a
    // transparent pixel (d = 0), outAlpha is a and each channel comes out as the colour itself.
    const int a = coverage * color.alpha / 255;
    if (a == 0) return dst;
    const int d = int(dst >> 24);
    const int outAlpha = a + d * (255 - a) / 255;
    if (outAlpha == 0) return 0;
    const auto channel = [&](int src, int shift) {
        const int under = int((dst >> shift) & 0xFF);
        return (src * a + under * d * (255 - a) / 255) / outAlpha;
    };
    return uint32_t(outAlpha) << 24 | uint32_t(channel(color.red, 16)) << 16 |
           uint32_t(channel(color.green, 8)) << 8 | uint32_t(channel(color.blue, 0));
}

// The string's picture: pixels of width x height whose column 0 lies originX pixels
// right of the pen start, row 0 at the top of the line.
struct TextPicture {
    int originX = 0;
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

} // namespace

SysFont::SysFont(const std::string& faceName, int pointSize, bool bold, bool italics,
                 bool underline)
    : faceName_(faceName), underline_(underline) {
    Open(faceName, PixelHeight(pointSize, kDefaultPixelsPerInch), bold, italics);
}

SysFont::SysFont(const std::string& faceName, int pointSize, int /*characterSet*/)
    : faceName_(faceName) {
    Open(faceName, PixelHeight(pointSize, ScreenPixelsPerInch()), false, false);
}

SysFont::SysFont(const SysFont& other)
    : Font(other), faceName_(other.faceName_), underline_(other.underline_),
      drawShadow_(other.drawShadow_), simulateBold_(other.simulateBold_) {
    // The face is reopened from the stored pixel height, not from a point size, so the copy
    // matches even when the original came from the screen-ppi constructor.
    Open(other.faceName_, other.pixelHeight_, other.bold_, other.italics_);
}

SysFont::~SysFont() = default;

std::unique_ptr<Font> SysFont::Duplicate() const {
    return std::make_unique<SysFont>(*this);
}

void SysFont::Open(const std::string& faceName, int pixelHeight, bool bold, bool italics) {
    pixelHeight_ = pixelHeight;
    bold_ = bold;
    italics_ = italics;
    const std::string path = FindFontFile(faceName, bold, italics);
    // With no file found, face_ is left as it was (null in every constructor), and the metrics
    // below become 0.
    if (!path.empty()) face_ = FreeTypeFace::Open(path, pixelHeight, bold, italics);
    ascent_ = face_ ? face_->Ascent() : 0;
    height_ = face_ ? face_->Ascent() + face_->Descent() : 0;
    ascentPadding_ = 0;
    lineSpacingOffset_ = 0;
}

std::string SysFont::GetFacePath() const {
    return face_ ? face_->Path() : std::string();
}

int SysFont::StringWidth(const std::string& text) {
    if (!face_) return 0;
    int width = 0;
    // NextCodePoint moves at past each decoded character; the loop has no other step.
    for (size_t at = 0; at < text.size();)
        width += face_->Advance(NextCodePoint(text, at));
    return width;
}

void SysFont::DrawString(Graphics& g, int x, int y, const std::string& text, const Color& color,
                         const Rect& /*clipRect*/) {
    if (!face_ || text.empty() || g.GetDestImage() == nullptr) return;

    // Render every glyph once; the shadow and bold copies reuse them.
    struct Placed {
        int penX;
        FreeTypeFace::Glyph glyph;
    };
    std::vector<Placed> glyphs;
    int pen = 0;
    int left = 0;
    int right = 0;
    for (size_t at = 0; at < text.size();) {
        Placed placed{pen, {}};
        // A character that fails to render is skipped and does not move the pen.
        if (face_->RenderChar(NextCodePoint(text, at), placed.glyph)) {
            // left starts at 0, so the picture always includes the pen origin; a glyph with a
            // negative left bearing pushes left below 0.
            left = std::min(left, pen + placed.glyph.left);
            right = std::max(right, pen + placed.glyph.left + placed.glyph.width);
            pen += placed.glyph.advance;
            glyphs.push_back(std::move(placed));
        }
    }
    // This covers trailing advance, such as a final space, that draws no pixels.
    right = std::max(right, pen);
    // Extra columns are needed for the offset copies: 1 for shadow, 1 for bold, 3 for both,
    // because the bold shadow is painted 2 columns right.
    const int extra = (drawShadow_ ? 1 : 0) + (simulateBold_ ? (drawShadow_ ? 2 : 1) : 0);
    TextPicture picture;
    picture.originX = left;
    picture.width = right - left + extra;
    picture.height = height_ + (drawShadow_ ? 1 : 0);
    if (picture.width <= 0 || picture.height <= 0 ||
        !ImageSizeAllowed(picture.width, picture.height))
        return;
    picture.pixels.assign(size_t(picture.width) * size_t(picture.height), 0);

    const auto paint = [&](int dx, int dy, const Color& paintColor) {
        for (const Placed& placed : glyphs) {
            const auto& glyph = placed.glyph;
            // Pen positions are relative to the string start; subtracting left turns them into
            // picture columns.
            const int originX = placed.penX + glyph.left - left + dx;
            // Row ascent_ is the baseline, and glyph.top is measured upward from it.
            const int originY = ascent_ - glyph.top + dy;
            for (int row = 0; row < glyph.height; ++row) {
                const int py = originY + row;
                if (py < 0 || py >= picture.height) continue;
                for (int column = 0; column < glyph.width; ++column) {
                    const int px = originX + column;
                    if (px < 0 || px >= picture.width) continue;
                    const uint8_t coverage = glyph.coverage[size_t(row) * glyph.width + column];
                    if (coverage == 0) continue;
                    uint32_t& pixel = picture.pixels[size_t(py) * picture.width + px];
                    pixel = BlendOver(pixel, paintColor, coverage);
                }
            }
        }
        if (underline_) {
            // A 16-pixel font gets a 1-pixel line one row below the baseline; a 28-pixel font gets
            // 2 rows starting 2 below.
            const int thickness = std::max(1, pixelHeight_ / 14);
            const int top = ascent_ + std::max(1, pixelHeight_ / 10) + dy;
            const int from = std::max(0, dx - left);
            // The line runs from the pen start to the final pen position, shifted with the copy
            // and cut to the picture.
            const int to = std::min(picture.width, pen - left + dx);
            for (int row = std::max(0, top); row < std::min(picture.height, top + thickness); ++row)
                for (int px = from; px < to; ++px) {
                    uint32_t& pixel = picture.pixels[size_t(row) * picture.width + px];
                    pixel = BlendOver(pixel, paintColor, 255);
                }
        }
    };
    // The shadow is painted first so the text is blended over it.
    if (drawShadow_) {
        const Color shadow{0, 0, 0, color.alpha};
        paint(1, 1, shadow);
        if (simulateBold_) paint(2, 1, shadow);
    }
    paint(0, 0, color);
    if (simulateBold_) paint(1, 0, color);

    MemoryImage image;
    if (!image.SetPixels(picture.pixels.data(), picture.width, picture.height)) return;
    // Display images place the text one pixel lower, as their surface route always has.
    const bool displayImage = dynamic_cast<DDImage*>(g.GetDestImage()) != nullptr;
    // Colourising is switched off for this one draw, and the previous setting is restored
    // afterwards.
    const bool oldColorize = g.GetColorizeImages();
    g.SetColorizeImages(false);
    // Column 0 sits originX right of x, and row ascent_ lands on the baseline y.
    g.DrawImage(image, x + picture.originX, y - ascent_ + (displayImage ? 1 : 0));
    g.SetColorizeImages(oldColorize);
}

} // namespace Quilo
