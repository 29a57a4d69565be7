// SysFont: a Font backed by a typeface installed on the system, for text that has no
// bitmap font. fontconfig picks the installed face that best matches the requested name
// (so any family name gives real text), FreeType renders it. Metrics: ascent and height
// (ascent + descent) of the face; strings measure as the sum of their advances, without
// kerning. Strings are UTF-8 (a byte that is not well-formed UTF-8 stands for its Latin-1
// character); every code point the face has is drawn.
//
// Drawing renders the string with anti-aliased edges into a temporary picture in the
// requested colour, alpha taken from the glyph coverage, and blends it at the baseline.
// A face that cannot be found or opened leaves a font whose text does not appear and
// whose metrics are 0. The font owns its face; Duplicate opens the face again.
#pragma once

#include "graphics/Font.h"

#include <memory>
#include <string>

namespace Quilo {

class FreeTypeFace;

class SysFont : public Font {
  public:
    // At 96 pixels per inch: pixel height = pointSize * 96 / 72, rounded.
    SysFont(const std::string& faceName, int pointSize, bool bold = false, bool italics = false,
            bool underline = false);
    // At the screen's real pixels per inch (96 when unknown); weight normal. The
    // character set is accepted for compatibility; every face is read as Unicode.
    SysFont(const std::string& faceName, int pointSize, int characterSet);
    // The same face and size.
    SysFont(const SysFont& other);
    SysFont& operator=(const SysFont&) = delete;
    ~SysFont() override;

    // The width in pixels of the UTF-8 text, kerning included.
    int StringWidth(const std::string& text) override;
    // y is the baseline.
    void DrawString(Graphics& g, int x, int y, const std::string& text, const Color& color,
                    const Rect& clipRect) override;
    // A copy of the same face and size (the caller owns it).
    std::unique_ptr<Font> Duplicate() const override;

    // Draws a black copy one pixel right and down under the text.
    void SetDrawShadow(bool on) { drawShadow_ = on; }
    // Draws the text twice, one pixel apart, for a heavier look.
    void SetSimulateBold(bool on) { simulateBold_ = on; }
    // The face file fontconfig chose ("" when none).
    std::string GetFacePath() const;
    bool IsLoaded() const { return face_ != nullptr; }

  private:
    void Open(const std::string& faceName, int pixelHeight, bool bold, bool italics);

    std::string faceName_;
    int pixelHeight_ = 0;
    bool bold_ = false;
    bool italics_ = false;
    bool underline_ = false;
    bool drawShadow_ = false;
    bool simulateBold_ = false;
    std::unique_ptr<FreeTypeFace> face_;
};

} // namespace Quilo
