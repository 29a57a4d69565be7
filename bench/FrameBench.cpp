// One full play frame into the 1024 x 768 screen image, drawn three ways: with our
// software Graphics, with pixman (pixman_image_composite32, OVER) and with SDL2 surfaces
// (SDL_BlitSurface with blending). The scene: a palettised opaque background, 576 cels
// of a palettised 32 x 32 sprite sheet with alpha, 20 more sprite cels, a 290 x 768 side
// panel with alpha and ten short strings. After the runs it prints our frame time over
// the faster peer's, the time of each kind of drawing (ours and pixman's, each measured on
// its own) and the blit kernels the processor was given.
#include "graphics/DDImage.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"
#include "graphics/blit/BlitKernels_internal.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Quilo;

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
constexpr int kCel = 32;
constexpr int kSheetColumns = 8;
constexpr int kGrid = 24;
constexpr int kPanelWidth = 290;
constexpr int kPanelX = kScreenWidth - kPanelWidth;
constexpr int kGlyphWidth = 8;
constexpr int kGlyphHeight = 12;
constexpr int kGlyphColumns = 16;

// The scene's pictures as straight (not premultiplied) 0xAARRGGBB pixels.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

uint32_t Argb(int a, int r, int g, int b) {
    return uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}

Picture MakeBackground() {
    Picture p{kScreenWidth, kScreenHeight, {}};
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const int band = ((x / 64 + y / 48) % 4) * 16 + (y * 12 / p.height) * 4;
            p.pixels.push_back(Argb(255, 20 + band, 30 + band / 2, 90 + band));
        }
    return p;
}

// Even cels are opaque floor tiles with a bevel; odd cels are discs with soft edges.
Picture MakeSpriteSheet() {
    Picture p{kSheetColumns * kCel, kSheetColumns * kCel, {}};
    p.pixels.resize(size_t(p.width) * size_t(p.height));
    for (int cel = 0; cel < kSheetColumns * kSheetColumns; ++cel) {
        const int hue = cel % 8;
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
                    const int alpha = d < radius - 1   ? 255
                                      : d < radius     ? 160
                                      : d < radius + 1 ? 64
                                                       : 0;
                    pixel = alpha ? Argb(alpha, r, g, b) : 0;
                }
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
            if (x < 10) alpha = 20 + x * 23;
            const int cornerY = y < 16 ? 16 - y : y >= p.height - 16 ? y - (p.height - 17) : 0;
            if (cornerY > 0 && x < 26) {
                const double d = std::hypot(26 - x, cornerY);
                alpha = d > 17 ? 0 : d > 16 ? 128 : alpha;
            }
            const int tone = 60 + (y / 32) % 2 * 12 + (x > 20 && x < 270 && y % 96 < 80 ? 30 : 0);
            p.pixels.push_back(Argb(alpha, tone, tone + 10, tone + 40));
        }
    return p;
}

// White glyph boxes with soft edges for the characters 32 to 127.
Picture MakeGlyphSheet() {
    Picture p{kGlyphColumns * kGlyphWidth, 6 * kGlyphHeight, {}};
    p.pixels.resize(size_t(p.width) * size_t(p.height));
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

struct Placement {
    int cel;
    int x;
    int y;
};

struct TextLine {
    std::string text;
    int x;
    int y;
    uint32_t color;
};

struct Scene {
    Picture background = MakeBackground();
    Picture sheet = MakeSpriteSheet();
    Picture panel = MakePanel();
    Picture glyphs = MakeGlyphSheet();
    std::vector<Placement> cels;
    std::vector<TextLine> lines;

    Scene() {
        for (int i = 0; i < kGrid * kGrid; ++i)
            cels.push_back({(i * 7) % 64, (i % kGrid) * kCel, (i / kGrid) * kCel});
        for (int i = 0; i < 20; ++i)
            cels.push_back({1 + 2 * (i % 32), 13 + i * 37 % 700, 29 + i * 53 % 700});
        for (int i = 0; i < 10; ++i)
            lines.push_back({"Zubbos " + std::to_string(i * 7) + "/40", kPanelX + 30, 40 + i * 60,
                             i % 2 ? 0xFFFFE080u : 0xFF80FFFFu});
    }
};

const Scene& TheScene() {
    static const Scene scene;
    return scene;
}

Rect GlyphRect(char c) {
    const int index = (static_cast<unsigned char>(c) - 32) % 96;
    return {(index % kGlyphColumns) * kGlyphWidth, (index / kGlyphColumns) * kGlyphHeight,
            kGlyphWidth, kGlyphHeight};
}

// A fixed-width font over the glyph sheet, drawn like bitmap fonts: colourised glyph blits.
class SheetFont : public Font {
  public:
    explicit SheetFont(MemoryImage& sheet) : sheet_(sheet) {
        ascent_ = 10;
        height_ = kGlyphHeight;
    }
    int StringWidth(const std::string& text) override { return int(text.size()) * kGlyphWidth; }
    void DrawString(Graphics& g, int x, int y, const std::string& text, const Color& color,
                    const Rect&) override {
        const bool colorize = g.GetColorizeImages();
        const Color saved = g.GetColor();
        g.SetColorizeImages(true);
        g.SetColor(color);
        for (char c : text) {
            g.DrawImage(sheet_, x, y - ascent_, GlyphRect(c));
            x += kGlyphWidth;
        }
        g.SetColor(saved);
        g.SetColorizeImages(colorize);
    }
    std::unique_ptr<Font> Duplicate() const override { return std::make_unique<SheetFont>(*this); }

  private:
    MemoryImage& sheet_;
};

std::unique_ptr<MemoryImage> ToMemoryImage(const Picture& p, bool palettise) {
    auto image = std::make_unique<MemoryImage>();
    image->SetPixels(p.pixels.data(), p.width, p.height);
    if (palettise && !image->ConvertToPalette()) std::fprintf(stderr, "palette failed\n");
    return image;
}

// The parts of the frame, for the per-kind benchmarks that show where the time goes.
enum DrawKind { kBackground, kCels, kPanel, kText, kDrawKinds };
constexpr const char* kDrawKindNames[kDrawKinds] = {"background", "cels", "panel", "text"};

class OurScene {
  public:
    OurScene() {
        screen_.Create(kScreenWidth, kScreenHeight);
        screen_.SetSurfaceMode(false, false);
        sheet_->SetCelGrid(kSheetColumns, kSheetColumns);
    }
    void Draw(int kind) {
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
        benchmark::DoNotOptimize(screen_.GetPixels());
    }

  private:
    DDImage screen_;
    std::unique_ptr<MemoryImage> background_ = ToMemoryImage(TheScene().background, true);
    std::unique_ptr<MemoryImage> sheet_ = ToMemoryImage(TheScene().sheet, true);
    std::unique_ptr<MemoryImage> panel_ = ToMemoryImage(TheScene().panel, false);
    std::unique_ptr<MemoryImage> glyphs_ = ToMemoryImage(TheScene().glyphs, true);
    SheetFont font_{*glyphs_};
};

void OurFrame(benchmark::State& state) {
    OurScene scene;
    for (auto _ : state)
        for (int kind = 0; kind < kDrawKinds; ++kind)
            scene.Draw(kind);
}

void OurDrawKind(benchmark::State& state) {
    OurScene scene;
    state.SetLabel(kDrawKindNames[state.range(0)]);
    for (auto _ : state)
        scene.Draw(int(state.range(0)));
}

using PixmanImage = std::unique_ptr<pixman_image_t, decltype(&pixman_image_unref)>;

// A pixman image owning its premultiplied copy of the picture.
struct PixmanPicture {
    std::vector<uint32_t> premultiplied;
    PixmanImage image{nullptr, pixman_image_unref};

    PixmanPicture(const Picture& p, pixman_format_code_t format) : premultiplied(p.pixels) {
        for (uint32_t& pixel : premultiplied) {
            const uint32_t a = pixel >> 24;
            const auto scale = [a](uint32_t c) { return (c * a + 127) / 255; };
            pixel = a << 24 | scale(pixel >> 16 & 0xFF) << 16 | scale(pixel >> 8 & 0xFF) << 8 |
                    scale(pixel & 0xFF);
        }
        image.reset(
            pixman_image_create_bits(format, p.width, p.height, premultiplied.data(), p.width * 4));
    }
};

class PixmanScene {
  public:
    PixmanScene() {
        const Scene& scene = TheScene();
        // Glyph coverage as an 8-bit mask under a solid colour.
        const Picture& glyphs = scene.glyphs;
        const int maskStride = (glyphs.width + 3) / 4 * 4;
        mask_.resize(size_t(maskStride) * size_t(glyphs.height));
        for (int y = 0; y < glyphs.height; ++y)
            for (int x = 0; x < glyphs.width; ++x)
                mask_[size_t(y * maskStride + x)] =
                    uint8_t(glyphs.pixels[size_t(y * glyphs.width + x)] >> 24);
        glyphMask_.reset(pixman_image_create_bits(PIXMAN_a8, glyphs.width, glyphs.height,
                                                  reinterpret_cast<uint32_t*>(mask_.data()),
                                                  maskStride));
        for (const TextLine& line : scene.lines) {
            const uint32_t c = line.color;
            const pixman_color_t colour{uint16_t((c >> 16 & 0xFF) * 257),
                                        uint16_t((c >> 8 & 0xFF) * 257), uint16_t((c & 0xFF) * 257),
                                        0xFFFF};
            colours_.emplace_back(pixman_image_create_solid_fill(&colour), pixman_image_unref);
        }
    }
    void Draw(int kind) {
        const Scene& scene = TheScene();
        switch (kind) {
        case kBackground:
            pixman_image_composite32(PIXMAN_OP_OVER, background_.image.get(), nullptr,
                                     screen_.get(), 0, 0, 0, 0, 0, 0, kScreenWidth, kScreenHeight);
            break;
        case kCels:
            for (const Placement& p : scene.cels)
                pixman_image_composite32(PIXMAN_OP_OVER, sheet_.image.get(), nullptr, screen_.get(),
                                         (p.cel % kSheetColumns) * kCel,
                                         (p.cel / kSheetColumns) * kCel, 0, 0, p.x, p.y, kCel,
                                         kCel);
            break;
        case kPanel:
            pixman_image_composite32(PIXMAN_OP_OVER, panel_.image.get(), nullptr, screen_.get(), 0,
                                     0, 0, 0, kPanelX, 0, kPanelWidth, kScreenHeight);
            break;
        case kText:
            for (size_t i = 0; i < scene.lines.size(); ++i) {
                const TextLine& line = scene.lines[i];
                int x = line.x;
                for (char c : line.text) {
                    const Rect glyph = GlyphRect(c);
                    pixman_image_composite32(PIXMAN_OP_OVER, colours_[i].get(), glyphMask_.get(),
                                             screen_.get(), 0, 0, glyph.x, glyph.y, x, line.y - 10,
                                             glyph.width, glyph.height);
                    x += kGlyphWidth;
                }
            }
            break;
        }
        benchmark::DoNotOptimize(screenPixels_.data());
    }

  private:
    std::vector<uint32_t> screenPixels_ =
        std::vector<uint32_t>(size_t(kScreenWidth) * kScreenHeight);
    PixmanImage screen_{pixman_image_create_bits(PIXMAN_x8r8g8b8, kScreenWidth, kScreenHeight,
                                                 screenPixels_.data(), kScreenWidth * 4),
                        pixman_image_unref};
    PixmanPicture background_{TheScene().background, PIXMAN_x8r8g8b8};
    PixmanPicture sheet_{TheScene().sheet, PIXMAN_a8r8g8b8};
    PixmanPicture panel_{TheScene().panel, PIXMAN_a8r8g8b8};
    std::vector<uint8_t> mask_;
    PixmanImage glyphMask_{nullptr, pixman_image_unref};
    std::vector<PixmanImage> colours_;
};

void PixmanFrame(benchmark::State& state) {
    PixmanScene scene;
    for (auto _ : state)
        for (int kind = 0; kind < kDrawKinds; ++kind)
            scene.Draw(kind);
}

void PixmanDrawKind(benchmark::State& state) {
    PixmanScene scene;
    state.SetLabel(kDrawKindNames[state.range(0)]);
    for (auto _ : state)
        scene.Draw(int(state.range(0)));
}

using SdlSurface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

SdlSurface ToSurface(const Picture& p, SDL_BlendMode mode) {
    SdlSurface surface(
        SDL_CreateRGBSurfaceWithFormat(0, p.width, p.height, 32, SDL_PIXELFORMAT_ARGB8888),
        SDL_FreeSurface);
    for (int y = 0; y < p.height; ++y)
        std::copy_n(p.pixels.data() + size_t(y) * size_t(p.width), p.width,
                    reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                                y * surface->pitch));
    SDL_SetSurfaceBlendMode(surface.get(), mode);
    return surface;
}

void SdlFrame(benchmark::State& state) {
    const Scene& scene = TheScene();
    SdlSurface screen(SDL_CreateRGBSurfaceWithFormat(0, kScreenWidth, kScreenHeight, 32,
                                                     SDL_PIXELFORMAT_ARGB8888),
                      SDL_FreeSurface);
    SdlSurface background = ToSurface(scene.background, SDL_BLENDMODE_NONE);
    SdlSurface sheet = ToSurface(scene.sheet, SDL_BLENDMODE_BLEND);
    SdlSurface panel = ToSurface(scene.panel, SDL_BLENDMODE_BLEND);
    SdlSurface glyphs = ToSurface(scene.glyphs, SDL_BLENDMODE_BLEND);
    for (auto _ : state) {
        SDL_BlitSurface(background.get(), nullptr, screen.get(), nullptr);
        for (const Placement& p : scene.cels) {
            SDL_Rect from{(p.cel % kSheetColumns) * kCel, (p.cel / kSheetColumns) * kCel, kCel,
                          kCel};
            SDL_Rect to{p.x, p.y, kCel, kCel};
            SDL_BlitSurface(sheet.get(), &from, screen.get(), &to);
        }
        SDL_Rect panelAt{kPanelX, 0, kPanelWidth, kScreenHeight};
        SDL_BlitSurface(panel.get(), nullptr, screen.get(), &panelAt);
        for (const TextLine& line : scene.lines) {
            SDL_SetSurfaceColorMod(glyphs.get(), uint8_t(line.color >> 16),
                                   uint8_t(line.color >> 8), uint8_t(line.color));
            int x = line.x;
            for (char c : line.text) {
                const Rect glyph = GlyphRect(c);
                SDL_Rect from{glyph.x, glyph.y, glyph.width, glyph.height};
                SDL_Rect to{x, line.y - 10, glyph.width, glyph.height};
                SDL_BlitSurface(glyphs.get(), &from, screen.get(), &to);
                x += kGlyphWidth;
            }
        }
        benchmark::DoNotOptimize(screen->pixels);
    }
}

BENCHMARK(OurFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(PixmanFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(SdlFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(OurDrawKind)
    ->DenseRange(0, kDrawKinds - 1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(3);
BENCHMARK(PixmanDrawKind)
    ->DenseRange(0, kDrawKinds - 1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(3);

// Remembers each benchmark's CPU time per frame for the closing ratio: CPU time, and the
// best of the repetitions, so that other work on the machine weighs less.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
            const double us = run.cpu_accumulated_time * 1e6 / double(run.iterations);
            std::string name = run.run_name.function_name;
            if (!run.run_name.args.empty()) name.append("/").append(run.run_name.args);
            if (!microseconds.count(name) || us < microseconds[name]) microseconds[name] = us;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> microseconds;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto& t = reporter.microseconds;
    if (t.count("OurFrame") && t.count("PixmanFrame") && t.count("SdlFrame")) {
        const double fastestPeer = std::min(t.at("PixmanFrame"), t.at("SdlFrame"));
        std::printf(
            "frame: ours %.1f us, pixman %.1f us, SDL2 %.1f us; ours / faster peer = %.2f\n",
            t.at("OurFrame"), t.at("PixmanFrame"), t.at("SdlFrame"),
            t.at("OurFrame") / fastestPeer);
    }
    for (int kind = 0; kind < kDrawKinds; ++kind) {
        const std::string ours = "OurDrawKind/" + std::to_string(kind);
        const std::string pixman = "PixmanDrawKind/" + std::to_string(kind);
        if (t.count(ours) && t.count(pixman))
            std::printf("  %-10s ours %7.1f us, pixman %7.1f us\n", kDrawKindNames[kind],
                        t.at(ours), t.at(pixman));
    }
    std::printf("%s\n", Quilo::detail::DescribeKernelLevels().c_str());
    return 0;
}
