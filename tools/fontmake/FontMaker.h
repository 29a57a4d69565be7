// FontMaker: turns a TrueType/OpenType face at one pixel size into a bitmap font: a
// glyph sheet (white glyphs whose alpha is the coverage, so drawing tints them) and a
// descriptor in the font descriptor language (UTF-8 text) naming that sheet, with each
// character's rectangle, offset and advance, the face's kerning pairs, ascent and line
// height, and optional outline and shadow layers drawn under the main layer. Character
// codes are Latin-1, the code points U+0000 to U+00FF.
//
// Failure: MakeFont and WriteFont return false with a one-line reason; WriteFont writes
// each file through a temporary file, so a failed write leaves earlier files in place.
#pragma once

#include "graphics/ImageFile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Quilo::FontMake {

struct Options {
    std::string fontFile;
    int pixelSize = 0;
    // Output base path: writes <outBase>.txt and <outBase>.png.
    std::string outBase;
    // Character codes (Latin-1) to include.
    std::vector<uint8_t> chars;
    // Outline layer: glyphs widened by this many pixels (0: none), in outlineColor.
    int outlineRadius = 0;
    uint32_t outlineColor = 0xFF000000;
    // Shadow layer: the main glyphs moved by (shadowX, shadowY), in shadowColor.
    bool shadow = false;
    int shadowX = 1;
    int shadowY = 1;
    uint32_t shadowColor = 0x80000000;
};

struct Font {
    ImageLib::LoadedImage sheet;
    std::string descriptor;
};

// The characters a font holds unless told otherwise: printable ASCII and Latin-1.
inline constexpr const char* kDefaultCharRanges = "32-126,160-255";
std::vector<uint8_t> DefaultChars();
// Parses "32-126,160,200-255" into character codes; false on a malformed list.
bool ParseCharRanges(const std::string& text, std::vector<uint8_t>& chars);

bool MakeFont(const Options& options, Font& font, std::string& error);
bool WriteFont(const Options& options, const Font& font, std::string& error);

} // namespace Quilo::FontMake
