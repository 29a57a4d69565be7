// FreeTypeFace: one typeface file opened with FreeType at a pixel size, rendering
// characters to 8-bit coverage bitmaps (optionally widened by an outline stroke) and
// reporting metrics and kerning in whole pixels. Used by SysFont to draw system fonts and
// by zubbos-fontmake to build glyph sheets.
//
// Ownership: each face owns its FreeType library instance and face, released together;
// a face is used by one thread at a time. Failure: Open returns null for a missing or
// unreadable file or an unusable size; a character the face cannot render gives false.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Quilo {

class FreeTypeFace {
  public:
    // A rendered character: coverage (0..255) rows of width bytes, placed with its top-left
    // corner at (left, -top) from the pen on the baseline.
    struct Glyph {
        int left = 0;
        int top = 0;
        int width = 0;
        int height = 0;
        int advance = 0; // pen advance in pixels
        std::vector<uint8_t> coverage;
    };

    // pixelHeight is the em height (the character height, not the line height).
    static std::unique_ptr<FreeTypeFace> Open(const std::string& path, int pixelHeight,
                                              bool bold = false, bool italic = false);
    ~FreeTypeFace();
    FreeTypeFace(const FreeTypeFace&) = delete;
    FreeTypeFace& operator=(const FreeTypeFace&) = delete;

    int Ascent() const { return ascent_; }
    int Descent() const { return descent_; }
    // Line height: the distance between baselines of consecutive lines.
    int Height() const { return height_; }
    int PixelHeight() const { return pixelHeight_; }
    const std::string& Path() const { return path_; }
    bool Bold() const { return bold_; }
    bool Italic() const { return italic_; }
    bool HasKerning() const;

    // Renders code (a Unicode code point). outlineRadius > 0 renders the glyph widened by a
    // round stroke of that many pixels (its advance stays the plain glyph's).
    bool RenderChar(uint32_t code, Glyph& glyph, int outlineRadius = 0);
    // Pen advance of code in pixels (0 when the face has no glyph for it).
    int Advance(uint32_t code);
    // Kerning between two code points in pixels (usually negative or 0).
    int Kerning(uint32_t left, uint32_t right);

  private:
    struct Handles;
    explicit FreeTypeFace(std::unique_ptr<Handles> handles);

    std::unique_ptr<Handles> handles_;
    std::string path_;
    int pixelHeight_ = 0;
    int ascent_ = 0;
    int descent_ = 0;
    int height_ = 0;
    bool bold_ = false;
    bool italic_ = false;
};

} // namespace Quilo
