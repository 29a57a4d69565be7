// Text drawing costs: a bitmap font drawing and measuring a pangram, rebuilding its scaled
// glyph sheets after a point size change, and a system font drawing the same string.
#include "graphics/FontData.h"
#include "graphics/FontHost.h"
#include "graphics/Graphics.h"
#include "graphics/ImageFont.h"
#include "graphics/MemoryImage.h"
#include "graphics/SysFont.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The draw and width benchmarks all use this string; its length scales the items-processed count.
constexpr const char* kPangram = "Sphinx of black quartz, judge my vow! 0123456789";
// The glyph sheet and the descriptor's image map are both laid out in cells of this size.
constexpr int kGlyphWidth = 14;
constexpr int kGlyphHeight = 24;

// Glyph sheet for characters 32..126: boxes with soft edges, like anti-aliased glyphs.
class SheetHost final : public Quilo::FontHost {
  public:
    // Every call ignores the names passed in, builds a fresh sheet and reports it as new. The
    // sheet is 95 cells wide, one cell for each character from 32 to 126.
    std::shared_ptr<Quilo::MemoryImage> GetCachedImage(const std::string&, const std::string&,
                                                       bool& isNew) override {
        isNew = true;
        auto sheet = std::make_shared<Quilo::MemoryImage>();
        const int width = 95 * kGlyphWidth;
        std::vector<uint32_t> pixels(size_t(width) * kGlyphHeight);
        for (int y = 0; y < kGlyphHeight; ++y)
            for (int x = 0; x < width; ++x) {
                const int column = x % kGlyphWidth;
                const int edge =
                    std::min({column, kGlyphWidth - 1 - column, y, kGlyphHeight - 1 - y});
                // Alpha ramps over the three outer pixels of each cell, then is opaque. A pixel at
                // column 1 has edge 1 and alpha 80; one at edge 3 or more has 255.
                const uint32_t alpha = edge >= 3 ? 255u : uint32_t(edge * 80);
                pixels[size_t(y) * width + x] = alpha << 24 | 0xFFFFFFu;
            }
        sheet->SetPixels(pixels.data(), width, kGlyphHeight);
        return sheet;
    }
    void ShowError(const std::string&) override {}
};

std::unique_ptr<Quilo::ImageFont> MakeFont(SheetHost& host) {
    std::ostringstream chars;
    std::ostringstream rects;
    std::ostringstream widths;
    for (int c = 32; c <= 126; ++c) {
        // The apostrophe and the backslash cannot be written inside plain single quotes. The
        // apostrophe goes in double quotes and the backslash is doubled.
        if (c == '\'')
            chars << "\"'\" ";
        else if (c == '\\')
            chars << "'\\\\' ";
        else
            chars << '\'' << char(c) << "' ";
        // The rectangle for character c starts at x = (c - 32) × 14. For example, 'A' (65) starts
        // at x 462, with width 14 and height 24.
        rects << '(' << (c - 32) * kGlyphWidth << " 0 " << kGlyphWidth << ' ' << kGlyphHeight
              << ") ";
        // Each advance is 13, one pixel less than the cell width.
        widths << kGlyphWidth - 1 << ' ';
    }
    std::ostringstream descriptor;
    descriptor << "SetDefaultPointSize 24; CreateLayer Main; LayerSetImage Main 'sheet.png';\n"
               << "LayerSetPointSize Main 24; LayerSetAscent Main 20; LayerSetHeight Main 26;\n"
               << "Define Chars (" << chars.str() << ");\n"
               << "LayerSetImageMap Main Chars (" << rects.str() << ");\n"
               << "LayerSetCharWidths Main Chars (" << widths.str() << ");\n"
               << "LayerSetKerningPairs Main ('AV' 'To') (-2 -1);\n";
    auto data = std::make_shared<Quilo::FontData>();
    data->LoadText(&host, "bench/font.txt", descriptor.str());
    return std::make_unique<Quilo::ImageFont>(data);
}

void BM_ImageFontDrawString(benchmark::State& state) {
    SheetHost host;
    auto font = MakeFont(host);
    // Once the benchmark is skipped, the timing loop below does not run.
    if (!font->IsLoaded()) state.SkipWithError("the bench font did not load");
    Quilo::MemoryImage screen;
    screen.Create(1024, 768);
    Quilo::Graphics g(screen);
    for (auto _ : state)
        font->DrawString(g, 10, 100, kPangram, Quilo::kWhite, {0, 0, 1024, 768});
    // Throughput is reported in characters: iterations times the pangram's length.
    state.SetItemsProcessed(state.iterations() * int64_t(std::strlen(kPangram)));
}
BENCHMARK(BM_ImageFontDrawString);

void BM_ImageFontStringWidth(benchmark::State& state) {
    SheetHost host;
    auto font = MakeFont(host);
    if (!font->IsLoaded()) state.SkipWithError("the bench font did not load");
    for (auto _ : state)
        benchmark::DoNotOptimize(font->StringWidth(kPangram));
}
BENCHMARK(BM_ImageFontStringWidth);

void BM_ImageFontRescale(benchmark::State& state) {
    SheetHost host;
    auto font = MakeFont(host);
    if (!font->IsLoaded()) state.SkipWithError("the bench font did not load");
    int pointSize = 24;
    for (auto _ : state) {
        // The size alternates between 24 and 36, so every iteration is a real size change and
        // Prepare has scaled sheets to rebuild.
        pointSize = pointSize == 24 ? 36 : 24;
        font->SetPointSize(pointSize);
        font->Prepare();
    }
}
BENCHMARK(BM_ImageFontRescale);

void BM_SysFontDrawString(benchmark::State& state) {
    Quilo::SysFont font("DejaVu Sans", 12);
    Quilo::MemoryImage screen;
    screen.Create(1024, 768);
    Quilo::Graphics g(screen);
    for (auto _ : state)
        font.DrawString(g, 10, 100, kPangram, Quilo::kBlack, {0, 0, 1024, 768});
    state.SetItemsProcessed(state.iterations() * int64_t(std::strlen(kPangram)));
}
BENCHMARK(BM_SysFontDrawString);

} // namespace

// Supplies main(), which runs every benchmark registered above.
BENCHMARK_MAIN();
