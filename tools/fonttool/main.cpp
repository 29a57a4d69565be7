// zubbos-fonttool render DESCRIPTOR TEXT OUT.png [--point N] [--tags a,b] [--color C]
//                                                [--background C]
// zubbos-fonttool render --sys FACE POINTS TEXT OUT.png [--color C] [--background C]
// Draws TEXT into a PNG just large enough for it (colours 0xAARRGGBB; black text on a
// transparent background by default). Descriptor errors are printed as the application
// shows them. A failed job exits 1, bad usage 2.
#include "graphics/Graphics.h"
#include "graphics/ImageFile.h"
#include "graphics/ImageFont.h"
#include "graphics/MemoryImage.h"
#include "graphics/StandaloneFontHost.h"
#include "graphics/SysFont.h"
#include "tools/common/ToolHelp.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr Quilo::Tools::ToolInfo kTool = {
    "zubbos-fonttool",
    "usage: zubbos-fonttool render DESCRIPTOR TEXT OUT.png [--point N] [--tags a,b]\n"
    "                              [--color 0xAARRGGBB] [--background 0xAARRGGBB]\n"
    "       zubbos-fonttool render --sys FACE POINTS TEXT OUT.png [--color C] [--background C]",
    "Draws TEXT with one of the game's bitmap fonts (a font descriptor) or a system font\n"
    "into a PNG just large enough for it, to check a font without starting the game.\n"
    "\n"
    "  DESCRIPTOR           a font descriptor file, e.g. Data/fonts/Foo24.txt; its errors\n"
    "                       are printed as the game would show them\n"
    "  TEXT                 UTF-8 text; a bitmap font holds the Latin-1 characters\n"
    "                       (U+0000 to U+00FF) and shows any other as '?'\n"
    "  --sys FACE POINTS    a system font by face name and point size instead\n"
    "  --point N            the descriptor's point size to use\n"
    "  --tags a,b           tags to switch on for the descriptor's layers\n"
    "  --color C            the text colour, 0xAARRGGBB (default opaque black)\n"
    "  --background C       the background, 0xAARRGGBB (default transparent)\n"
    "\n"
    "Exit status: 0 done, 1 the font or the picture failed, 2 bad usage.\n"
    "Example: zubbos-fonttool render Data/fonts/Foo24.txt \"Grüße\" hello.png\n"};

// Holds the parsed command line. An empty sysFace selects the descriptor form, and pointSize -1
// means no --point was given, so the descriptor's own size stays. Colours are packed 0xAARRGGBB:
// opaque black for the text and alpha 0 for the background by default.
struct Request {
    std::string descriptor;
    std::string sysFace;
    int sysPoints = 0;
    std::string text;
    std::string outFile;
    int pointSize = -1;
    std::vector<std::string> tags;
    uint32_t color = 0xFF000000;
    uint32_t background = 0;
};

bool ParseInt(const std::string& text, int& value) {
    const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
    return status == std::errc() && end == text.data() + text.size();
}

// The string is taken by value so the 0x/0X prefix can be cut off. A bare "0x" leaves empty text
// and fails, while "ff000000" gives 0xFF000000.
bool ParseColor(std::string text, uint32_t& value) {
    if (text.rfind("0x", 0) == 0 || text.rfind("0X", 0) == 0) text.erase(0, 2);
    const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    return !text.empty() && status == std::errc() && end == text.data() + text.size();
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "zubbos-fonttool: %s\n", message.c_str());
    return 1;
}

// Parsing starts at argv[2], since argv[1] is the verb "render". Options and positionals may be
// mixed in any order, and options consume their values. Anything else not starting with "--" is
// positional, so text such as "-x" counts as TEXT.
bool ParseRequest(int argc, char** argv, Request& request, std::string& error) {
    std::vector<std::string> positional;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument as the option's value and moves i past it; returns false when
        // none is left.
        const auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string text;
        // --sys takes two values, FACE then POINTS, and changes the expected positional count from
        // three to two.
        if (arg == "--sys") {
            std::string points;
            if (!value(request.sysFace) || !value(points) || !ParseInt(points, request.sysPoints) ||
                request.sysPoints <= 0 || request.sysPoints > 500) {
                error = "--sys needs FACE and POINTS (1 to 500)";
                return false;
            }
        } else if (arg == "--point") {
            if (!value(text) || !ParseInt(text, request.pointSize) || request.pointSize <= 0 ||
                request.pointSize > 500) {
                error = "--point needs a number from 1 to 500";
                return false;
            }
        } else if (arg == "--tags") {
            if (!value(text)) {
                error = "--tags needs a list";
                return false;
            }
            // Empty items are dropped, so "a,,b" and "a,b," both give the tags a and b.
            std::istringstream tags(text);
            for (std::string tag; std::getline(tags, tag, ',');)
                if (!tag.empty()) request.tags.push_back(tag);
        } else if (arg == "--color" || arg == "--background") {
            if (!value(text) ||
                !ParseColor(text, arg == "--color" ? request.color : request.background)) {
                error = arg + " needs a colour 0xAARRGGBB";
                return false;
            }
        } else if (arg.rfind("--", 0) == 0) {
            error = "unknown option " + arg;
            return false;
        } else {
            positional.push_back(arg);
        }
    }
    // The descriptor form takes DESCRIPTOR TEXT OUT.png and the --sys form takes TEXT OUT.png.
    // Indexing from the end picks TEXT and OUT the same way in both: wanted 3 gives positions 1
    // and 2, and wanted 2 gives 0 and 1.
    const size_t wanted = request.sysFace.empty() ? 3 : 2;
    if (positional.size() != wanted) {
        error = "wrong number of arguments";
        return false;
    }
    if (request.sysFace.empty()) request.descriptor = positional[0];
    request.text = positional[wanted - 2];
    request.outFile = positional[wanted - 1];
    return true;
}

// The area the string covers, relative to its pen start on the baseline.
Quilo::Rect TextBounds(Quilo::Font& font, const std::string& text) {
    // Starts from the advance box: it begins at the pen, reaches ascent above the baseline, is as
    // wide as the advance sum and is one line high.
    Quilo::Rect bounds{0, -font.GetAscent(), font.StringWidth(text), font.GetHeight()};
    // For a bitmap font, the glyph rectangles DrawStringCore reports through rects, for a pen at
    // (0,0), are merged into the box; a system font keeps the advance box.
    if (auto* imageFont = dynamic_cast<Quilo::ImageFont*>(&font)) {
        Quilo::Graphics measuring;
        std::vector<Quilo::Rect> rects;
        imageFont->DrawStringCore(measuring, 0, 0, text, Quilo::kWhite, {}, &rects, nullptr);
        for (const Quilo::Rect& glyph : rects) {
            if (glyph.IsEmpty()) continue;
            // The right and bottom edges are taken before x and y move. For example, box
            // (0,-30,100,40) and glyph (-2,-33,10,12) give right 100 and bottom 10, then x -2, y
            // -33, width 102 and height 43.
            const int right = std::max(bounds.x + bounds.width, glyph.x + glyph.width);
            const int bottom = std::max(bounds.y + bounds.height, glyph.y + glyph.height);
            bounds.x = std::min(bounds.x, glyph.x);
            bounds.y = std::min(bounds.y, glyph.y);
            bounds.width = right - bounds.x;
            bounds.height = bottom - bounds.y;
        }
    }
    return bounds;
}

} // namespace

int main(int argc, char** argv) {
    using namespace Quilo;
    // Help and version are answered first, so they work even without the verb.
    if (const std::optional<int> status = Tools::AnswerHelpOrVersion(kTool, argc, argv))
        return *status;
    if (argc < 2 || std::strcmp(argv[1], "render") != 0) return Tools::UsageError(kTool, "");
    Request request;
    std::string error;
    if (!ParseRequest(argc, argv, request, error)) return Tools::UsageError(kTool, error);

    bool descriptorFailed = false;
    // Descriptor errors reach this callback, which prints each one as given and marks the job
    // failed.
    StandaloneFontHost host([&](const std::string& message) {
        std::fprintf(stderr, "%s\n", message.c_str());
        descriptorFailed = true;
    });
    std::unique_ptr<Font> font;
    if (!request.sysFace.empty()) {
        auto sysFont = std::make_unique<SysFont>(request.sysFace, request.sysPoints);
        if (!sysFont->IsLoaded()) return Fail("no usable face for " + request.sysFace);
        font = std::move(sysFont);
    } else {
        auto imageFont = std::make_unique<ImageFont>(&host, request.descriptor);
        // The messages are already printed, so the tool exits 1 without another line.
        if (descriptorFailed) return 1;
        if (!imageFont->IsLoaded()) return Fail("cannot read " + request.descriptor);
        if (request.pointSize > 0) imageFont->SetPointSize(request.pointSize);
        for (const std::string& tag : request.tags)
            imageFont->AddTag(tag);
        font = std::move(imageFont);
    }

    const Rect bounds = TextBounds(*font, request.text);
    if (bounds.IsEmpty()) return Fail("nothing to draw");
    MemoryImage canvas;
    if (!canvas.Create(bounds.width, bounds.height)) return Fail("picture too large");
    Graphics g(canvas);
    const Color background = Color::FromPacked(request.background);
    // Filling is skipped when the background's alpha byte is 0, which leaves the canvas as Create
    // made it.
    if (request.background >> 24 != 0) {
        g.SetColor(background);
        g.FillRect(0, 0, bounds.width, bounds.height);
    }
    g.SetFont(font.get());
    g.SetColor(Color::FromPacked(request.color));
    // Drawing at (-bounds.x, -bounds.y) puts the box's top-left corner at pixel (0,0); with
    // bounds.y at -33, the baseline lands on row 33.
    g.DrawString(request.text, -bounds.x, -bounds.y);

    ImageLib::LoadedImage out;
    out.width = canvas.GetWidth();
    out.height = canvas.GetHeight();
    const uint32_t* pixels = canvas.GetPixels();
    // Copies width × height packed pixels from the canvas into the image that SavePng writes.
    out.bits.assign(pixels, pixels + size_t(out.width) * size_t(out.height));
    if (!ImageLib::SavePng(request.outFile, out)) return Fail("cannot write " + request.outFile);
    // The printed string width is the advance sum, which can differ from the picture width when
    // glyphs reach past the advance box.
    std::printf("wrote %s (%dx%d), string width %d\n", request.outFile.c_str(), out.width,
                out.height, font->StringWidth(request.text));
    return 0;
}
