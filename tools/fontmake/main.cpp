// zubbos-fontmake FONT PIXELS OUTBASE [options]: builds OUTBASE.png (glyph sheet) and
// OUTBASE.txt (font descriptor) from a TrueType/OpenType face. Exits 1 on any error.
#include "FontMaker.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr const char* kUsage =
    "usage: zubbos-fontmake FONT.ttf PIXELS OUTBASE [--chars 32-126,160-255]\n"
    "                       [--outline RADIUS] [--outline-color 0xAARRGGBB]\n"
    "                       [--shadow DX,DY] [--shadow-color 0xAARRGGBB]\n"
    "writes OUTBASE.png and OUTBASE.txt\n";

bool ParseInt(const char* text, int& value) {
    const char* end = text + std::strlen(text);
    const auto [stop, status] = std::from_chars(text, end, value);
    return status == std::errc() && stop == end;
}

bool ParseColor(const char* text, uint32_t& value) {
    const char* end = text + std::strlen(text);
    if (std::strncmp(text, "0x", 2) == 0 || std::strncmp(text, "0X", 2) == 0) text += 2;
    const auto [stop, status] = std::from_chars(text, end, value, 16);
    return status == std::errc() && stop == end && text != end;
}

bool ParsePair(const char* text, int& x, int& y) {
    const char* comma = std::strchr(text, ',');
    if (comma == nullptr) return false;
    const std::string first(text, comma);
    return ParseInt(first.c_str(), x) && ParseInt(comma + 1, y);
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "zubbos-fontmake: %s\n", message.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    using namespace Quilo::FontMake;
    if (argc < 4) {
        std::fputs(kUsage, stderr);
        return 1;
    }
    Options options;
    options.fontFile = argv[1];
    options.outBase = argv[3];
    if (!ParseInt(argv[2], options.pixelSize) || options.pixelSize < 4 || options.pixelSize > 512)
        return Fail("PIXELS must be a number from 4 to 512");
    for (int i = 4; i < argc; ++i) {
        const std::string option = argv[i];
        if (i + 1 >= argc) return Fail("missing value after " + option);
        const char* value = argv[++i];
        bool ok = false;
        if (option == "--chars")
            ok = ParseCharRanges(value, options.chars);
        else if (option == "--outline")
            ok = ParseInt(value, options.outlineRadius) && options.outlineRadius >= 0 &&
                 options.outlineRadius <= 32;
        else if (option == "--outline-color")
            ok = ParseColor(value, options.outlineColor);
        else if (option == "--shadow")
            ok = options.shadow = ParsePair(value, options.shadowX, options.shadowY);
        else if (option == "--shadow-color")
            ok = ParseColor(value, options.shadowColor);
        else
            return Fail("unknown option " + option);
        if (!ok) return Fail("bad value for " + option + ": " + value);
    }
    Font font;
    std::string error;
    if (!MakeFont(options, font, error) || !WriteFont(options, font, error)) return Fail(error);
    std::printf("wrote %s.png (%dx%d) and %s.txt\n", options.outBase.c_str(), font.sheet.width,
                font.sheet.height, options.outBase.c_str());
    return 0;
}
