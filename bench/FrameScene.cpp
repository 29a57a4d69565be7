/*
 * Builds the benchmark's pictures procedurally once and turns them into images, then draws the
 * play frame one kind at a time. TheScene makes the shared Scene on first use, and every OurScene
 * converts its pictures into its own MemoryImages. Draw renders one DrawKind into the screen and
 * then reads a pixel back so the work is kept. EqualsGenericFrame redraws the frame in a fresh
 * OurScene with the fast blit loops turned off and compares pixels. Interleaved and Samples time
 * any set of callables in rotating turns.
 */
#include "bench/FrameScene.h"

#include "graphics/BltLoops_internal.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace Quilo::bench {
namespace {

// Volatile, so the store in KeepPixels cannot be dropped even though nothing reads it.
volatile uint32_t gSeenPixel;

uint32_t Argb(int a, int r, int g, int b) {
    return uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}

Picture MakeBackground() {
    Picture p{kScreenWidth, kScreenHeight, {}};
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            // Tiles of 64 x 48 give four steps of 16, and twelve vertical bands add 4 each. For
            // x=130, y=100 that is band 0*16 + 1*4 = 4. The largest band is 48 + 44 = 92, which
            // keeps every channel at 255 or below.
            const int band = ((x / 64 + y / 48) % 4) * 16 + (y * 12 / p.height) * 4;
            p.pixels.push_back(Argb(255, 20 + band, 30 + band / 2, 90 + band));
        }
    return p;
}

// Even cels are opaque floor tiles with a bevel; odd cels are discs with soft edges.
Picture MakeSpriteSheet() {
    // The sheet is 256 x 256, an 8 x 8 grid of 32-pixel cels, so it holds 64 cels in all.
    Picture p{kSheetColumns * kCel, kSheetColumns * kCel, {}};
    p.pixels.resize(size_t(p.width) * size_t(p.height));
    for (int cel = 0; cel < kSheetColumns * kSheetColumns; ++cel) {
        const int hue = cel % 8;
        // Disc radii run from 9 to 14 as the cel index rises.
        const int radius = 9 + cel % 6;
        for (int y = 0; y < kCel; ++y)
            for (int x = 0; x < kCel; ++x) {
                const int shade = y / 8;
                const int r = 40 + hue * 25 - shade * 8;
                const int g = 200 - hue * 20 - shade * 8;
                const int b = 60 + shade * 30;
                uint32_t pixel;
                if (cel % 2 == 0) {
                    const bool edge = x == 0 || y == 0 || x == kCel - 1 || y == kCel - 1;
                    pixel = edge ? Argb(255, r / 2, g / 2, b / 2) : Argb(255, r, g, b);
                } else {
                    const double d = std::hypot(x - 15.5, y - 15.5);
                    // The distance is measured from the cel's centre (15.5, 15.5). For radius 9, d
                    // < 8 is opaque, 8 to 9 gets 160, 9 to 10 gets 64, and anything beyond is
                    // transparent.
                    const int alpha = d < radius - 1   ? 255
                                      : d < radius     ? 160
                                      : d < radius + 1 ? 64
                                                       : 0;
                    // A transparent pixel is stored as all zero, with no colour bits.
                    pixel = alpha ? Argb(alpha, r, g, b) : 0;
                }
                // Places each cel in row-major order. Cel 10 sits in row 1, column 2, so its
                // origin is (64, 32).
                p.pixels[size_t((cel / kSheetColumns) * kCel + y) * size_t(p.width) +
                         size_t((cel % kSheetColumns) * kCel + x)] = pixel;
            }
    }
    return p;
}

// An opaque panel with rounded corners and a soft shadow along its left edge.
Picture MakePanel() {
    Picture p{kPanelWidth, kScreenHeight, {}};
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            int alpha = 255;
            // The left-edge shadow ramps alpha from 20 at x=0 to 227 at x=9.
            if (x < 10) alpha = 20 + x * 23;
            // Counts 16 down to 1 over the top 16 rows and 1 up to 16 over the bottom 16 rows (y
            // 752 to 767). Every other row gives 0.
            const int cornerY = y < 16 ? 16 - y : y >= p.height - 16 ? y - (p.height - 17) : 0;
            if (cornerY > 0 && x < 26) {
                const double d = std::hypot(26 - x, cornerY);
                // Outside radius 17 the corner is cut away; the ring between 16 and 17 is half
                // transparent.
                alpha = d > 17 ? 0 : d > 16 ? 128 : alpha;
            }
            const int tone = 60 + (y / 32) % 2 * 12 + (x > 20 && x < 270 && y % 96 < 80 ? 30 : 0);
            p.pixels.push_back(Argb(alpha, tone, tone + 10, tone + 40));
        }
    return p;
}

// White glyph boxes with soft edges for the characters 32 to 127.
Picture MakeGlyphSheet() {
    // The sheet is 128 x 72: 16 columns by 6 rows of 8 x 12 boxes, one per character.
    Picture p{kGlyphColumns * kGlyphWidth, 6 * kGlyphHeight, {}};
    p.pixels.resize(size_t(p.width) * size_t(p.height));
    // Only the interior x 1..5, y 1..9 of each box is written, so its border stays zero from the
    // resize.
    for (int c = 0; c < 96; ++c)
        for (int y = 1; y < kGlyphHeight - 2; ++y)
            for (int x = 1; x < kGlyphWidth - 2; ++x) {
                const bool stroke = (x + y + c) % 3 != 0;
                const int alpha = stroke ? (x == 1 || y == 1 ? 128 : 255) : 0;
                p.pixels[size_t((c / kGlyphColumns) * kGlyphHeight + y) * size_t(p.width) +
                         size_t((c % kGlyphColumns) * kGlyphWidth + x)] =
                    Argb(alpha, 255, 255, 255) * (alpha != 0);
            }
    return p;
}

std::unique_ptr<MemoryImage> ToMemoryImage(const Picture& p, bool palettise) {
    auto image = std::make_unique<MemoryImage>();
    image->SetPixels(p.pixels.data(), p.width, p.height);
    // A palette failure is only reported on stderr; the image is returned regardless.
    if (palettise && !image->ConvertToPalette()) std::fprintf(stderr, "palette failed\n");
    return image;
}

Scene MakeScene() {
    Scene scene{MakeBackground(), MakeSpriteSheet(), MakePanel(), MakeGlyphSheet(), {}, {}};
    for (int i = 0; i < kGrid * kGrid; ++i)
        scene.cels.push_back({(i * 7) % 64, (i % kGrid) * kCel, (i / kGrid) * kCel});
    for (int i = 0; i < 20; ++i)
        scene.cels.push_back({1 + 2 * (i % 32), 13 + i * 37 % 700, 29 + i * 53 % 700});
    for (int i = 0; i < 10; ++i)
        scene.lines.push_back({"Zubbos " + std::to_string(i * 7) + "/40", kPanelX + 30, 40 + i * 60,
                               i % 2 ? 0xFFFFE080u : 0xFF80FFFFu});
    return scene;
}

} // namespace

const Scene& TheScene() {
    // A function-local static, so it is built once, at the first call.
    static const Scene scene = MakeScene();
    return scene;
}

Rect GlyphRect(char c) {
    // 'A' (65) gives index 33, which is column 1, row 2, at (8, 24).
    const int index = (static_cast<unsigned char>(c) - 32) % 96;
    return {(index % kGlyphColumns) * kGlyphWidth, (index / kGlyphColumns) * kGlyphHeight,
            kGlyphWidth, kGlyphHeight};
}

SheetFont::SheetFont(MemoryImage& sheet) : sheet_(sheet) {
    ascent_ = 10;
    height_ = kGlyphHeight;
}

int SheetFont::StringWidth(const std::string& text) {
    return int(text.size()) * kGlyphWidth;
}

void SheetFont::DrawString(Graphics& g, int x, int y, const std::string& text, const Color& color,
                           const Rect&) {
    // Saves the colourise flag and colour and restores both afterwards, so the glyph tint does not
    // carry over to later drawing.
    const bool colorize = g.GetColorizeImages();
    const Color saved = g.GetColor();
    g.SetColorizeImages(true);
    g.SetColor(color);
    for (char c : text) {
        // y is the baseline, so each glyph's top lies ascent_ pixels above it.
        g.DrawImage(sheet_, x, y - ascent_, GlyphRect(c));
        x += kGlyphWidth;
    }
    g.SetColor(saved);
    g.SetColorizeImages(colorize);
}

std::unique_ptr<Font> SheetFont::Duplicate() const {
    // The copy holds a reference to the same sheet.
    return std::make_unique<SheetFont>(*this);
}

// Members are initialised in declaration order, so glyphs_ exists before font_ binds to *glyphs_.
OurScene::OurScene()
    : background_(ToMemoryImage(TheScene().background, true)),
      sheet_(ToMemoryImage(TheScene().sheet, true)), panel_(ToMemoryImage(TheScene().panel, false)),
      glyphs_(ToMemoryImage(TheScene().glyphs, true)), font_(*glyphs_) {
    screen_.Create(kScreenWidth, kScreenHeight);
    screen_.SetSurfaceMode(false, false);
    // Gives DrawCel an 8 x 8 grid, so cel indices 0 to 63 map onto the sheet's cells.
    sheet_->SetCelGrid(kSheetColumns, kSheetColumns);
}

void OurScene::Draw(int kind) {
    Graphics g(screen_);
    const Scene& scene = TheScene();
    switch (kind) {
    case kBackground:
        g.DrawImage(*background_, 0, 0);
        break;
    case kCels:
        for (const Placement& p : scene.cels)
            g.DrawCel(*sheet_, p.x, p.y, p.cel);
        break;
    case kPanel:
        g.DrawImage(*panel_, kPanelX, 0);
        break;
    case kText:
        g.SetFont(&font_);
        for (const TextLine& line : scene.lines) {
            g.SetColor(Color::FromPacked(line.color));
            g.DrawString(line.text, line.x, line.y);
        }
        break;
    }
    KeepPixels(screen_.GetPixels());
}

void OurScene::DrawFrame() {
    for (int kind = 0; kind < kDrawKinds; ++kind)
        Draw(kind);
}

bool EqualsGenericFrame(OurScene& ours) {
    OurScene generic;
    // This is a global switch, and it is set back to true afterwards. The caller's scene must
    // already have drawn its frame.
    detail::SetFastBltLoopsEnabled(false);
    generic.DrawFrame();
    detail::SetFastBltLoopsEnabled(true);
    const uint32_t* reference = generic.Screen().GetPixels();
    return std::equal(reference, reference + size_t(kScreenWidth) * kScreenHeight,
                      ours.Screen().GetPixels());
}

void KeepPixels(const uint32_t* pixels) {
    // A read the compiler must do, of memory the drawing wrote through calls it cannot see.
    gSeenPixel = pixels[0];
}

double Samples::Percentile(double q) {
    std::sort(us_.begin(), us_.end());
    // Sorts in place. With 12 samples and q = 0.1 the index is 1; q = 1 is clamped to the last
    // sample.
    return us_[std::min(us_.size() - 1, size_t(q * double(us_.size())))];
}

std::vector<Samples> Interleaved(const std::vector<std::function<void()>>& sides, int rounds,
                                 const std::function<void()>& betweenRounds) {
    using Clock = std::chrono::steady_clock;
    std::vector<Samples> samples(sides.size());
    for (int round = 0; round < rounds; ++round) {
        for (size_t turn = 0; turn < sides.size(); ++turn) {
            // Rotates which side starts: with three sides, round 1 runs them in the order 1, 2, 0.
            const size_t side = (size_t(round) + turn) % sides.size();
            for (int run = 0; run < kWarmUpRuns; ++run)
                sides[side]();
            for (int run = 0; run < kTimedRuns; ++run) {
                const auto start = Clock::now();
                sides[side]();
                const auto end = Clock::now();
                samples[side].Add(std::chrono::duration<double, std::micro>(end - start).count());
            }
        }
        if (betweenRounds) betweenRounds();
    }
    return samples;
}

} // namespace Quilo::bench
