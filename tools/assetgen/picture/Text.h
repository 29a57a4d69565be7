// Text: labels and paragraphs for the pictures, rendered with FreeType from the DejaVu
// faces, found through fontconfig. Text gets an optional soft drop shadow and
// an outline so it stays readable on busy art. A face that cannot be loaded draws
// nothing and reports false; the generator treats that as a failed picture.
#pragma once

#include "picture/Canvas.h"

#include <string>

namespace assetgen {

enum class Face { Sans, SansBold, SansBoldOblique, SerifBold };
enum class Align { Left, Centre, Right };

struct TextStyle {
    Face face = Face::SansBold;
    float size = 24.0f; // pixel height of the em square
    Paint paint = Solid({1, 1, 1, 1});
    Rgba outline{0, 0, 0, 0};
    float outlineWidth = 0.0f;
    Rgba shadow{0, 0, 0, 0};
    float shadowOffset = 0.0f;
};

// Draws one line with its baseline at y; x is the left edge, centre or right edge.
bool DrawText(Canvas& canvas, const std::string& text, float x, float y, const TextStyle& style,
              Align align = Align::Left);
// Advance width of one line in pixels (0 when the face is missing).
float TextWidth(const std::string& text, const TextStyle& style);
// The style with its size reduced, if needed, so that `text` is at most `width` wide.
TextStyle FitWidth(const std::string& text, TextStyle style, float width);
// Word-wraps `text` into lines no wider than `width` and draws them from baseline y,
// `lineHeight` apart. Returns the baseline after the last line.
float DrawParagraph(Canvas& canvas, const std::string& text, float x, float y, float width,
                    float lineHeight, const TextStyle& style);

} // namespace assetgen
