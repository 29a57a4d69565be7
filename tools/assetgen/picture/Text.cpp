/*
 * Renders text with FreeType into pictures. A style names one of four faces, whose font file paths
 * are looked up once and shared. Each measure or draw call loads its own FreeType library and
 * face, which are released when the call returns. DrawText measures the line, rasterises its
 * glyphs into a float coverage mask with a margin, grows that mask for the outline, then
 * composites shadow, outline and glyphs in that order. DrawParagraph wraps words greedily using
 * TextWidth and draws each finished line through DrawText.
 */
#include "picture/Text.h"

#include "tools/common/FaceLookup.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <sstream>
#include <vector>

namespace assetgen {
namespace {

// Maps the enum onto the face names the lookup searches for. A value outside the four cases falls
// out of the switch and gets an empty name.
const char* FaceName(Face face) {
    switch (face) {
    case Face::Sans:
        return Quilo::Tools::kSansBook;
    case Face::SansBold:
        return Quilo::Tools::kSansBold;
    case Face::SansBoldOblique:
        return Quilo::Tools::kSansBoldOblique;
    case Face::SerifBold:
        return Quilo::Tools::kSerifBold;
    }
    return "";
}

// Looked up once for all of the generator's threads; an empty path (a face that is not
// installed) makes every text on it fail, and the picture with it.
const std::string& FacePath(Face face) {
    // A function-local static is initialised exactly once even when several threads reach it first
    // together. The array is indexed by the enum's underlying value, so the loop must list all
    // four faces.
    static const std::array<std::string, 4> paths = [] {
        std::array<std::string, 4> found;
        for (Face each : {Face::Sans, Face::SansBold, Face::SansBoldOblique, Face::SerifBold}) {
            std::string error;
            // The lookup's error text is discarded. A face that is not found leaves its path
            // empty, and FT_New_Face on it later fails.
            found[size_t(each)] = Quilo::Tools::FindFaceFile(FaceName(each), error);
        }
        return found;
    }();
    return paths[size_t(face)];
}

struct LibraryDeleter {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceDeleter {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};

// One FreeType library and face per call: FreeType objects are not shared between the
// generator's threads, and loading a face takes well under a millisecond.
class Typeface {
  public:
    // Any failure leaves face_ null, which operator bool reports. A library created before a
    // failing FT_New_Face is still released by its deleter.
    Typeface(Face face, float size) {
        FT_Library library = nullptr;
        if (FT_Init_FreeType(&library) != 0) return;
        library_.reset(library);
        FT_Face loaded = nullptr;
        if (FT_New_Face(library, FacePath(face).c_str(), 0, &loaded) != 0) return;
        face_.reset(loaded);
        // A width of 0 tells FreeType to use the height for both. The size is rounded to whole
        // pixels, so 24.4 becomes 24.
        FT_Set_Pixel_Sizes(loaded, 0, FT_UInt(std::lround(size)));
    }
    explicit operator bool() const { return face_ != nullptr; }
    FT_Face Get() const { return face_.get(); }

  private:
    // Declared before face_ so it is destroyed after it: members are destroyed in reverse order,
    // so the face is always freed before the library that owns it.
    std::unique_ptr<FT_LibraryRec_, LibraryDeleter> library_;
    std::unique_ptr<FT_FaceRec_, FaceDeleter> face_;
};

// Sums the horizontal advances, which FreeType reports in 1/64 pixel, with no kerning. Each byte
// is looked up as its own character code, and characters that fail to load add nothing.
float Advance(const Typeface& typeface, const std::string& text) {
    float width = 0.0f;
    for (unsigned char c : text)
        if (FT_Load_Char(typeface.Get(), c, FT_LOAD_DEFAULT) == 0)
            width += float(typeface.Get()->glyph->advance.x) / 64.0f;
    return width;
}

// Coverage mask of a text line, with a margin for outline and shadow.
struct Mask {
    // (x0, y0) is the canvas pixel of cover cell (0, 0); cover is row-major, width by height.
    int x0 = 0, y0 = 0, width = 0, height = 0;
    std::vector<float> cover;
    // Returns zero outside the mask, so Dilate can read neighbours past the edge without checks.
    float At(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return 0.0f;
        return cover[std::size_t(y) * width + x];
    }
};

// Sizes the mask from the face's ascent and descent plus the margin on every side. For example, an
// advance of 100.3 with margin 3 gives a width of 101 + 6 + 4 = 111.
Mask Rasterise(const Typeface& typeface, const std::string& text, float left, float baseline,
               int margin) {
    FT_Face face = typeface.Get();
    Mask mask;
    const float ascent = float(face->size->metrics.ascender) / 64.0f;
    const float descent = -float(face->size->metrics.descender) / 64.0f;
    mask.x0 = int(std::floor(left)) - margin;
    mask.y0 = int(std::floor(baseline - ascent)) - margin;
    mask.width = int(std::ceil(Advance(typeface, text))) + 2 * margin + 4;
    mask.height = int(std::ceil(ascent + descent)) + 2 * margin + 2;
    mask.cover.assign(std::size_t(mask.width) * mask.height, 0.0f);
    float penX = left;
    for (unsigned char c : text) {
        if (FT_Load_Char(face, c, FT_LOAD_RENDER) != 0) continue;
        const FT_GlyphSlot glyph = face->glyph;
        // Glyph bitmaps are placed from the rounded pen position: bitmap_left shifts right and
        // bitmap_top is measured upward from the baseline. Pixels that land outside the mask are
        // dropped.
        const int gx = int(std::lround(penX)) + glyph->bitmap_left - mask.x0;
        const int gy = int(std::lround(baseline)) - glyph->bitmap_top - mask.y0;
        for (unsigned row = 0; row < glyph->bitmap.rows; ++row)
            for (unsigned col = 0; col < glyph->bitmap.width; ++col) {
                const int mx = gx + int(col), my = gy + int(row);
                if (mx < 0 || my < 0 || mx >= mask.width || my >= mask.height) continue;
                float& cell = mask.cover[std::size_t(my) * mask.width + mx];
                // Overlapping glyphs keep the stronger coverage rather than summing, so shared
                // pixels never exceed 1.
                cell =
                    std::max(cell, glyph->bitmap.buffer[row * glyph->bitmap.pitch + col] / 255.0f);
            }
        penX += float(glyph->advance.x) / 64.0f;
    }
    return mask;
}

// The mask grown by `radius` pixels (a round maximum filter) for outlines.
Mask Dilate(const Mask& mask, float radius) {
    // The copy keeps x0, y0 and the size; only the cover values are rewritten.
    Mask grown = mask;
    const int r = int(std::ceil(radius));
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x) {
            float best = 0.0f;
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx) {
                    // Gives each neighbour a weight by distance, so the disc has a soft half-pixel
                    // edge. With radius 1.2, offset (1, 0) gets 0.7, offset (1, 1) gets about
                    // 0.29, and offset (2, 0) is excluded.
                    const float reach = radius + 0.5f - std::sqrt(float(dx * dx + dy * dy));
                    if (reach > 0.0f)
                        best = std::max(best, mask.At(x + dx, y + dy) * std::min(reach, 1.0f));
                }
            grown.cover[std::size_t(y) * mask.width + x] = best;
        }
    return grown;
}

// Blends the paint through the mask's coverage, with the mask shifted by (dx, dy).
void Composite(Canvas& canvas, const Mask& mask, int dx, int dy, const Paint& paint) {
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x) {
            const float cover = mask.cover[std::size_t(y) * mask.width + x];
            if (cover <= 0.0f) continue;
            const int px = mask.x0 + x + dx, py = mask.y0 + y + dy;
            // The paint is sampled at the pixel centre, so gradients line up with the shapes drawn
            // elsewhere.
            canvas.Blend(px, py, paint(px + 0.5f, py + 0.5f), cover);
        }
}

} // namespace

// Builds a whole Typeface for each call, and returns 0 when the face cannot be loaded.
float TextWidth(const std::string& text, const TextStyle& style) {
    const Typeface typeface(style.face, style.size);
    return typeface ? Advance(typeface, text) : 0.0f;
}

// Scales the size down in proportion and floors it. For example, a natural width of 200 into 150
// at size 24 gives floor(18) = 18. A zero width, or text that already fits, leaves the style
// unchanged.
TextStyle FitWidth(const std::string& text, TextStyle style, float width) {
    const float natural = TextWidth(text, style);
    if (natural > width && natural > 0.0f) style.size = std::floor(style.size * width / natural);
    return style;
}

bool DrawText(Canvas& canvas, const std::string& text, float x, float y, const TextStyle& style,
              Align align) {
    const Typeface typeface(style.face, style.size);
    if (!typeface) return false;
    const float width = Advance(typeface, text);
    // Turns the anchor into a left edge. For example, Centre at x 510 for a width of 100 starts at
    // 460.
    const float left = align == Align::Left     ? x
                       : align == Align::Centre ? x - width / 2
                                                : x - width;
    // The margin leaves room for the outline's dilation plus two pixels, so the grown edge is not
    // clipped by the mask.
    const int margin = int(std::ceil(style.outlineWidth)) + 2;
    const Mask glyphs = Rasterise(typeface, text, left, y, margin);
    // With no outline the glyph mask is reused, so the shadow follows the bare letters.
    const Mask outlined = style.outlineWidth > 0.0f ? Dilate(glyphs, style.outlineWidth) : glyphs;
    // The shadow uses the outlined mask moved by the same rounded offset in x and y. It is drawn
    // first so the outline and glyphs cover it.
    if (style.shadow.a > 0.0f) {
        const int offset = int(std::lround(style.shadowOffset));
        Composite(canvas, outlined, offset, offset, Solid(style.shadow));
    }
    // The outline is drawn beneath the glyphs, so only the grown rim stays visible around them.
    if (style.outlineWidth > 0.0f) Composite(canvas, outlined, 0, 0, Solid(style.outline));
    Composite(canvas, glyphs, 0, 0, style.paint);
    return true;
}

// Greedy wrap: a word joins the current line unless the joined text would be wider than width. A
// single word wider than width still gets a line of its own.
float DrawParagraph(Canvas& canvas, const std::string& text, float x, float y, float width,
                    float lineHeight, const TextStyle& style) {
    std::istringstream words(text);
    std::string line, word;
    auto flush = [&] {
        if (!line.empty()) DrawText(canvas, line, x, y, style);
        line.clear();
        y += lineHeight;
    };
    while (words >> word) {
        const std::string candidate = line.empty() ? word : line + " " + word;
        // The width is measured only for a non-empty line, so the first word on each line is
        // always accepted.
        if (!line.empty() && TextWidth(candidate, style) > width) flush();
        line = line.empty() ? word : line + " " + word;
    }
    // The final flush always adds one lineHeight. For empty text nothing is drawn and the result
    // is y + lineHeight.
    flush();
    return y;
}

} // namespace assetgen
