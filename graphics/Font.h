// Font: the abstract text interface every drawing path uses: metrics, string widths with
// kerning, and drawing a string whose baseline is at y. ImageFont (bitmap fonts) and
// SysFont (system typefaces) implement it; Graphics draws its text through it. The base
// measures every string as 0 wide and draws nothing. Strings are UTF-8 (FontText.h);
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

    virtual int GetAscent() const { return ascent_; }
    virtual int GetAscentPadding() const { return ascentPadding_; }
    virtual int GetDescent() const { return height_ - ascent_; }
    virtual int GetHeight() const { return height_; }
    virtual int GetLineSpacingOffset() const { return lineSpacingOffset_; }
    virtual int GetLineSpacing() const { return height_ + lineSpacingOffset_; }
    virtual int StringWidth(const std::string& text);
    // StringWidth of the one-character string.
    virtual int CharWidth(char c);
    // Advance of c after previous (0 for none), including kerning and spacing.
    virtual int CharAdvanceKerned(char c, char previous);
    virtual void DrawString(Graphics& g, int x, int y, const std::string& text, const Color& color,
                            const Rect& clipRect);
    virtual std::unique_ptr<Font> Duplicate() const = 0;

  protected:
    Font() = default;
    Font(const Font&) = default;
    Font& operator=(const Font&) = default;

    int ascent_ = 0;
    int ascentPadding_ = 0;
    int height_ = 0;
    int lineSpacingOffset_ = 0;
};

} // namespace Quilo
