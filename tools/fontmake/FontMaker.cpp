#include "FontMaker.h"

#include "files/AtomicFile.h"
#include "graphics/FontText.h"
#include "graphics/FreeTypeFace.h"
#include "graphics/ImageLimits.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <sstream>

namespace Quilo::FontMake {

namespace {

// Empty pixels around every glyph, so that filtered scaling never bleeds neighbours in.
constexpr int kPadding = 1;
constexpr int kItemsPerLine = 12;

// One layer's rendered glyphs, in the order of the character list.
struct LayerGlyphs {
    std::vector<FreeTypeFace::Glyph> glyphs;
    std::vector<int> sheetX;
    std::vector<int> sheetY;
};

// A character or kerning pair as a descriptor string: single quotes, inner quotes
// doubled, backslashes escaped.
std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'')
            quoted += "''";
        else if (c == '\\')
            quoted += "\\\\";
        else
            quoted += c;
    }
    return quoted + "'";
}

std::string HexColor(uint32_t color) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", unsigned(color));
    return text;
}

// Writes "(a b c ...)" with a few items per line, continuation lines indented.
std::string ListText(const std::vector<std::string>& items) {
    std::string text = "(";
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0) text += (i % kItemsPerLine == 0) ? "\n    " : " ";
        text += items[i];
    }
    return text + ")";
}

int NextPowerOfTwo(int value) {
    int result = 64;
    while (result < value)
        result *= 2;
    return result;
}

// Places the glyphs of all layers in rows on one sheet and returns its size.
void PackSheet(std::vector<LayerGlyphs*> layers, int& width, int& height) {
    int64_t area = 0;
    int widest = 0;
    for (const LayerGlyphs* layer : layers)
        for (const auto& glyph : layer->glyphs) {
            area += int64_t(glyph.width + 2 * kPadding) * (glyph.height + 2 * kPadding);
            widest = std::max(widest, glyph.width + 2 * kPadding);
        }
    width = NextPowerOfTwo(std::max(widest, int(std::sqrt(double(area)) * 1.1) + 1));
    int x = 0;
    int y = 0;
    int rowHeight = 0;
    for (LayerGlyphs* layer : layers) {
        layer->sheetX.clear();
        layer->sheetY.clear();
        for (const auto& glyph : layer->glyphs) {
            const int cellWidth = glyph.width + 2 * kPadding;
            if (x + cellWidth > width) {
                x = 0;
                y += rowHeight;
                rowHeight = 0;
            }
            layer->sheetX.push_back(x + kPadding);
            layer->sheetY.push_back(y + kPadding);
            x += cellWidth;
            rowHeight = std::max(rowHeight, glyph.height + 2 * kPadding);
        }
    }
    height = std::max(1, y + rowHeight);
}

void PaintGlyphs(const LayerGlyphs& layer, ImageLib::LoadedImage& sheet) {
    for (size_t i = 0; i < layer.glyphs.size(); ++i) {
        const auto& glyph = layer.glyphs[i];
        for (int row = 0; row < glyph.height; ++row)
            for (int column = 0; column < glyph.width; ++column) {
                const uint8_t coverage = glyph.coverage[size_t(row) * glyph.width + column];
                // White glyphs tint to any colour; fully clear pixels stay 0.
                const uint32_t pixel = coverage == 0 ? 0u : uint32_t(coverage) << 24 | 0xFFFFFFu;
                const size_t at = size_t(layer.sheetY[i] + row) * size_t(sheet.width) +
                                  size_t(layer.sheetX[i] + column);
                sheet.bits[at] = pixel;
            }
    }
}

// "(a b ...)": one entry of a descriptor list.
std::string ListEntry(std::initializer_list<int> values) {
    std::ostringstream entry;
    entry << '(';
    const char* separator = "";
    for (int value : values) {
        entry << separator << value;
        separator = " ";
    }
    entry << ')';
    return entry.str();
}

// The per-layer commands that describe one set of rendered glyphs.
void WriteGlyphLayer(std::ostringstream& out, const std::string& layer, const LayerGlyphs& glyphs,
                     const std::string& chars, int ascent) {
    std::vector<std::string> rects;
    std::vector<std::string> offsets;
    for (size_t i = 0; i < glyphs.glyphs.size(); ++i) {
        const auto& glyph = glyphs.glyphs[i];
        rects.push_back(ListEntry({glyphs.sheetX[i], glyphs.sheetY[i], glyph.width, glyph.height}));
        // Drawing puts a glyph's top (ascent - offset y) above the baseline.
        offsets.push_back(ListEntry({glyph.left, ascent - glyph.top}));
    }
    out << "LayerSetImageMap " << layer << " " << chars << "\n    " << ListText(rects) << ";\n";
    out << "LayerSetCharOffsets " << layer << " " << chars << "\n    " << ListText(offsets)
        << ";\n";
}

} // namespace

std::vector<uint8_t> DefaultChars() {
    std::vector<uint8_t> chars;
    ParseCharRanges(kDefaultCharRanges, chars);
    return chars;
}

bool ParseCharRanges(const std::string& text, std::vector<uint8_t>& chars) {
    chars.clear();
    std::istringstream in(text);
    std::string part;
    while (std::getline(in, part, ',')) {
        const size_t dash = part.find('-', 1);
        int first = 0;
        int last = 0;
        const std::string firstText = part.substr(0, dash);
        const std::string lastText = dash == std::string::npos ? firstText : part.substr(dash + 1);
        const auto parse = [](const std::string& number, int& value) {
            const auto [end, status] =
                std::from_chars(number.data(), number.data() + number.size(), value);
            return status == std::errc() && end == number.data() + number.size();
        };
        if (!parse(firstText, first) || !parse(lastText, last)) return false;
        if (first < 1 || last > 255 || first > last) return false;
        for (int c = first; c <= last; ++c)
            if (std::find(chars.begin(), chars.end(), uint8_t(c)) == chars.end())
                chars.push_back(uint8_t(c));
    }
    return !chars.empty();
}

bool MakeFont(const Options& options, Font& font, std::string& error) {
    auto face = FreeTypeFace::Open(options.fontFile, options.pixelSize);
    if (face == nullptr) {
        error = "cannot open " + options.fontFile + " at " + std::to_string(options.pixelSize) +
                " pixels";
        return false;
    }
    const std::vector<uint8_t> chars = options.chars.empty() ? DefaultChars() : options.chars;

    LayerGlyphs main;
    LayerGlyphs outline;
    for (uint8_t c : chars) {
        FreeTypeFace::Glyph glyph;
        if (!face->RenderChar(c, glyph)) {
            error = "cannot render character " + std::to_string(c);
            return false;
        }
        main.glyphs.push_back(std::move(glyph));
        if (options.outlineRadius > 0) {
            FreeTypeFace::Glyph widened;
            if (!face->RenderChar(c, widened, options.outlineRadius)) {
                error = "cannot stroke character " + std::to_string(c);
                return false;
            }
            outline.glyphs.push_back(std::move(widened));
        }
    }

    std::vector<LayerGlyphs*> layers{&main};
    if (options.outlineRadius > 0) layers.push_back(&outline);
    PackSheet(layers, font.sheet.width, font.sheet.height);
    if (!ImageSizeAllowed(font.sheet.width, font.sheet.height)) {
        error = "glyph sheet too large";
        return false;
    }
    font.sheet.bits.assign(size_t(font.sheet.width) * size_t(font.sheet.height), 0);
    for (const LayerGlyphs* layer : layers)
        PaintGlyphs(*layer, font.sheet);

    std::vector<std::string> charItems;
    std::vector<std::string> widths;
    for (size_t i = 0; i < chars.size(); ++i) {
        charItems.push_back(Quote(EncodeUtf8(chars[i])));
        widths.push_back(std::to_string(main.glyphs[i].advance));
    }
    std::vector<std::string> pairs;
    std::vector<std::string> kerning;
    for (uint8_t left : chars)
        for (uint8_t right : chars) {
            const int offset = std::clamp(face->Kerning(left, right), -128, 127);
            if (offset == 0) continue;
            pairs.push_back(Quote(EncodeUtf8(left) + EncodeUtf8(right)));
            kerning.push_back(std::to_string(offset));
        }

    const std::string sheetName =
        std::filesystem::path(options.outBase).filename().string() + ".png";
    const std::string size = std::to_string(options.pixelSize);
    std::ostringstream out;
    out << "# Generated by tools/fontmake (zubbos-fontmake) from "
        << std::filesystem::path(options.fontFile).filename().string() << " at " << size
        << " pixels; do not edit.\n";
    out << "SetDefaultPointSize " << size << ";\n";
    out << "Define Chars " << ListText(charItems) << ";\n";
    out << "Define Widths " << ListText(widths) << ";\n";

    const auto writeCommon = [&](const std::string& layer) {
        out << "LayerSetImage " << layer << " " << Quote(sheetName) << ";\n";
        out << "LayerSetPointSize " << layer << " " << size << ";\n";
        out << "LayerSetAscent " << layer << " " << face->Ascent() << ";\n";
        out << "LayerSetHeight " << layer << " " << face->Height() << ";\n";
        out << "LayerSetCharWidths " << layer << " Chars Widths;\n";
        if (!pairs.empty())
            out << "LayerSetKerningPairs " << layer << "\n    " << ListText(pairs) << "\n    "
                << ListText(kerning) << ";\n";
    };

    if (options.outlineRadius > 0) {
        out << "\n# Outline, drawn under the main layer.\nCreateLayer Outline;\n";
        writeCommon("Outline");
        WriteGlyphLayer(out, "Outline", outline, "Chars", face->Ascent());
        out << "LayerSetColorMult Outline " << HexColor(options.outlineColor) << ";\n";
        out << "LayerSetBaseOrder Outline -1;\n";
    }
    out << "\n# Main glyphs.\nCreateLayer Main;\n";
    writeCommon("Main");
    WriteGlyphLayer(out, "Main", main, "Chars", face->Ascent());
    if (options.shadow) {
        out << "\n# Shadow: the main glyphs moved, drawn under everything.\n"
            << "CreateLayerFrom Shadow Main;\n"
            << "LayerSetOffset Shadow (" << options.shadowX << " " << options.shadowY << ");\n"
            << "LayerSetColorMult Shadow " << HexColor(options.shadowColor) << ";\n"
            << "LayerSetBaseOrder Shadow -2;\n";
    }
    font.descriptor = out.str();
    return true;
}

bool WriteFont(const Options& options, const Font& font, std::string& error) {
    const std::string sheetPath = options.outBase + ".png";
    const std::string descriptorPath = options.outBase + ".txt";
    if (!ImageLib::SavePng(sheetPath, font.sheet)) {
        error = "cannot write " + sheetPath;
        return false;
    }
    AtomicFile file(descriptorPath);
    if (file.Stream() == nullptr ||
        std::fwrite(font.descriptor.data(), 1, font.descriptor.size(), file.Stream()) !=
            font.descriptor.size() ||
        !file.Commit()) {
        error = "cannot write " + descriptorPath;
        return false;
    }
    return true;
}

} // namespace Quilo::FontMake
