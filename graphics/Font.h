// Font: the abstract text interface every drawing path uses: metrics, string widths with
// kerning, and drawing a string whose baseline is at y. ImageFont (bitmap fonts) and
// SysFont (system typefaces) implement it; Graphics draws its text through it. The base
// measures every string as 0 wide and draws nothing. Strings are UTF-8 (a byte
// that is not well-formed UTF-8 stands for its Latin-1 character);
// the single characters of CharWidth and CharAdvanceKerned are the font's own codes.
#pragma once

#include "graphics/Color.h"
#include "graphics/Rect.h"

#include <memory>
#include <string>

namespace Quilo {

class Graphics;

class Font {
  public:
    virtual ~Font() = default;

    // Pixels from the top of a line to the baseline.
    virtual int GetAscent() const { return ascent_; }
    // Pixels of the ascent above the tallest glyph (space the face leaves over capitals).
    virtual int GetAscentPadding() const { return ascentPadding_; }
    // Pixels from the baseline to the bottom of a line.
    virtual int GetDescent() const { return height_ - ascent_; }
    // Ascent plus descent, in pixels.
    virtual int GetHeight() const { return height_; }
    // Pixels added to the height between lines (may be negative).
    virtual int GetLineSpacingOffset() const { return lineSpacingOffset_; }
    // Pixels from one baseline to the next.
    virtual int GetLineSpacing() const { return height_ + lineSpacingOffset_; }
    // The width in pixels of the UTF-8 text as DrawString draws it.
    virtual int StringWidth(const std::string& text);
    // StringWidth of the one-character string.
    virtual int CharWidth(char c);
    // Advance of c after previous (0 for none), including kerning and spacing.
    virtual int CharAdvanceKerned(char c, char previous);
    // Draws the UTF-8 text with its baseline at y, clipped to clipRect (destination
    // pixels); Graphics::DrawString calls it.
    virtual void DrawString(Graphics& g, int x, int y, const std::string& text, const Color& color,
                            const Rect& clipRect);
    // A copy the caller owns (widgets keep their own).
    virtual std::unique_ptr<Font> Duplicate() const = 0;

  protected:
    Font() = default;
    // Copies the metrics.
    Font(const Font&) = default;
    Font& operator=(const Font&) = default;

    int ascent_ = 0;            // see GetAscent
    int ascentPadding_ = 0;     // see GetAscentPadding
    int height_ = 0;            // see GetHeight
    int lineSpacingOffset_ = 0; // see GetLineSpacingOffset
};

} // namespace Quilo
