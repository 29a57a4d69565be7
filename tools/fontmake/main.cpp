// zubbos-fontmake FONT PIXELS OUTBASE [options]: builds OUTBASE.png (glyph sheet) and
// OUTBASE.txt (font descriptor) from a TrueType/OpenType face. Exits 1 on a failed job,
// 2 on bad usage.
#include "FontMaker.h"
#include "tools/common/FaceLookup.h"
#include "tools/common/ToolHelp.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

namespace {

// This help text feeds AnswerHelpOrVersion and UsageError, and the usage block is printed again on
// every usage mistake.
constexpr Quilo::Tools::ToolInfo kTool = {
    "zubbos-fontmake",
    "usage: zubbos-fontmake FONT PIXELS OUTBASE [--chars RANGES]\n"
    "                       [--outline RADIUS] [--outline-color 0xAARRGGBB]\n"
    "                       [--shadow DX,DY] [--shadow-color 0xAARRGGBB]",
    "Renders a TrueType/OpenType face into a bitmap font the game can load: a glyph\n"
    "sheet OUTBASE.png and its font descriptor OUTBASE.txt.\n"
    "\n"
    "  FONT      a font file (a path, or a name ending in .ttf/.otf/.ttc), or a face\n"
    "            name for fontconfig such as \"DejaVu Sans:style=Bold\"; a name must\n"
    "            match an installed face exactly\n"
    "  PIXELS    the em height in pixels, 4 to 512\n"
    "  OUTBASE   where to write, without extension\n"
    "  --chars RANGES         the Latin-1 codes to include (default 32-126,160-255)\n"
    "  --outline RADIUS       widen every glyph by a round stroke of RADIUS pixels (0-32)\n"
    "  --outline-color C      the stroke's colour, 0xAARRGGBB\n"
    "  --shadow DX,DY         add a drop shadow offset by DX,DY pixels\n"
    "  --shadow-color C       the shadow's colour, 0xAARRGGBB\n"
    "\n"
    "Example: zubbos-fontmake \"DejaVu Sans:style=Bold\" 40 Data/fonts/RivaDiravi40\n"};

// A path or a font file name is read as a file; anything else is a fontconfig face name.
bool NamesAFile(const std::string& font) {
    const auto endsWith = [&](const char* suffix) {
        const std::string tail = suffix;
        return font.size() >= tail.size() &&
               font.compare(font.size() - tail.size(), tail.size(), tail) == 0;
    };
    // A slash anywhere, or one of the listed suffixes matched case-sensitively as written, makes
    // it a file, so "x.Ttf" is taken as a face name.
    return font.find('/') != std::string::npos || endsWith(".ttf") || endsWith(".otf") ||
           endsWith(".ttc") || endsWith(".TTF") || endsWith(".OTF");
}

// The whole string must parse as decimal: empty text, trailing characters or a value outside int
// all fail, so "12px" is refused.
bool ParseInt(const char* text, int& value) {
    const char* end = text + std::strlen(text);
    const auto [stop, status] = std::from_chars(text, end, value);
    return status == std::errc() && stop == end;
}

// Hex is accepted with or without a 0x/0X prefix, so "80FF0000" and "0x80FF0000" both give
// 0x80FF0000; the text != end test refuses a bare prefix.
bool ParseColor(const char* text, uint32_t& value) {
    const char* end = text + std::strlen(text);
    if (std::strncmp(text, "0x", 2) == 0 || std::strncmp(text, "0X", 2) == 0) text += 2;
    const auto [stop, status] = std::from_chars(text, end, value, 16);
    return status == std::errc() && stop == end && text != end;
}

// The text is split at the first comma: "2,-3" gives x 2 and y -3, while "2", "2," or "2,3,4"
// fail.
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
    if (const std::optional<int> status = Quilo::Tools::AnswerHelpOrVersion(kTool, argc, argv))
        return *status;
    // Only the three positional slots are checked here. An option there, even a known one such as
    // --chars, is reported as unknown, and because this runs before the count check,
    // "zubbos-fontmake -x" names the option instead of printing bare usage.
    for (int i = 1; i < std::min(argc, 4); ++i)
        if (Quilo::Tools::LooksLikeOption(argv[i]))
            return Quilo::Tools::UsageError(kTool, std::string("unknown option ") + argv[i]);
    if (argc < 4) return Quilo::Tools::UsageError(kTool, "");
    Options options;
    options.fontFile = argv[1];
    options.outBase = argv[3];
    // The size is checked before any face lookup, so a bad PIXELS is a usage error (2) even when
    // the face is also missing.
    if (!ParseInt(argv[2], options.pixelSize) || options.pixelSize < 4 || options.pixelSize > 512)
        return Quilo::Tools::UsageError(kTool, "PIXELS must be a number from 4 to 512");
    // A face that is not installed counts as a failed job (1), not bad usage. argv[1] is passed
    // because options.fontFile is overwritten with the result.
    if (!NamesAFile(options.fontFile)) {
        std::string error;
        options.fontFile = Quilo::Tools::FindFaceFile(argv[1], error);
        if (options.fontFile.empty()) return Fail(error);
    }
    // Everything after OUTBASE comes in option/value pairs, with i advancing by two per pair. A
    // repeated option overrides the earlier one; ParseCharRanges clears its list first.
    for (int i = 4; i < argc; ++i) {
        const std::string option = argv[i];
        if (i + 1 >= argc) return Quilo::Tools::UsageError(kTool, "missing value after " + option);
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
            return Quilo::Tools::UsageError(kTool, "unknown option " + option);
        // The raw value is echoed, for example "bad value for --outline: 40" when the radius is
        // above 32.
        if (!ok) return Quilo::Tools::UsageError(kTool, "bad value for " + option + ": " + value);
    }
    Font font;
    std::string error;
    // WriteFont runs only after MakeFont succeeded, and both report through the same error string.
    if (!MakeFont(options, font, error) || !WriteFont(options, font, error)) return Fail(error);
    std::printf("wrote %s.png (%dx%d) and %s.txt\n", options.outBase.c_str(), font.sheet.width,
                font.sheet.height, options.outBase.c_str());
    return 0;
}
