// One full play frame into the 1024 x 768 screen image (bench/FrameScene.h), drawn three
// ways: with our software Graphics, with pixman (pixman_image_composite32, OVER) and with
// SDL2 surfaces (SDL_BlitSurface with blending).
//
// How the ratio is taken: the three take turns in rounds (Interleaved), so that a
// noisy neighbour on this shared machine slows all of them alike, and each one's frame
// time is the 10th percentile of its timed frames: the cost of the frame when nothing
// else got in its way, but not one lucky frame. The same is done for each kind of drawing
// on its own (ours against pixman's). Every side draws the same scene and the same blits
// each frame; at the end our frame is compared with the one the generic per-pixel loop
// draws (it must be equal) and with the peers' (pixman rounds on premultiplied pixels,
// so it may differ by a few levels per channel, no more), and the exit status is 1 when
// they disagree.
#include "bench/FrameScene.h"
#include "graphics/blit/BlitKernels_internal.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Quilo;
using namespace Quilo::bench;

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
    uint32_t Pixel(int x, int y) const {
        return screenPixels_[size_t(y) * kScreenWidth + size_t(x)];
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

class SdlScene {
  public:
    void Draw(int kind) {
        const Scene& scene = TheScene();
        switch (kind) {
        case kBackground:
            SDL_BlitSurface(background_.get(), nullptr, screen_.get(), nullptr);
            break;
        case kCels:
            for (const Placement& p : scene.cels) {
                SDL_Rect from{(p.cel % kSheetColumns) * kCel, (p.cel / kSheetColumns) * kCel, kCel,
                              kCel};
                SDL_Rect to{p.x, p.y, kCel, kCel};
                SDL_BlitSurface(sheet_.get(), &from, screen_.get(), &to);
            }
            break;
        case kPanel: {
            SDL_Rect panelAt{kPanelX, 0, kPanelWidth, kScreenHeight};
            SDL_BlitSurface(panel_.get(), nullptr, screen_.get(), &panelAt);
            break;
        }
        case kText:
            for (const TextLine& line : scene.lines) {
                SDL_SetSurfaceColorMod(glyphs_.get(), uint8_t(line.color >> 16),
                                       uint8_t(line.color >> 8), uint8_t(line.color));
                int x = line.x;
                for (char c : line.text) {
                    const Rect glyph = GlyphRect(c);
                    SDL_Rect from{glyph.x, glyph.y, glyph.width, glyph.height};
                    SDL_Rect to{x, line.y - 10, glyph.width, glyph.height};
                    SDL_BlitSurface(glyphs_.get(), &from, screen_.get(), &to);
                    x += kGlyphWidth;
                }
            }
            break;
        }
        benchmark::DoNotOptimize(screen_->pixels);
    }
    uint32_t Pixel(int x, int y) const {
        return static_cast<const uint32_t*>(
            screen_->pixels)[size_t(y) * size_t(screen_->pitch / 4) + size_t(x)];
    }

  private:
    SdlSurface screen_{SDL_CreateRGBSurfaceWithFormat(0, kScreenWidth, kScreenHeight, 32,
                                                      SDL_PIXELFORMAT_ARGB8888),
                       SDL_FreeSurface};
    SdlSurface background_ = ToSurface(TheScene().background, SDL_BLENDMODE_NONE);
    SdlSurface sheet_ = ToSurface(TheScene().sheet, SDL_BLENDMODE_BLEND);
    SdlSurface panel_ = ToSurface(TheScene().panel, SDL_BLENDMODE_BLEND);
    SdlSurface glyphs_ = ToSurface(TheScene().glyphs, SDL_BLENDMODE_BLEND);
};

template <class AScene> void Frame(benchmark::State& state) {
    AScene scene;
    for (auto _ : state)
        for (int kind = 0; kind < kDrawKinds; ++kind)
            scene.Draw(kind);
}

template <class AScene> void DrawKind(benchmark::State& state) {
    AScene scene;
    state.SetLabel(kDrawKindNames[state.range(0)]);
    for (auto _ : state)
        scene.Draw(int(state.range(0)));
}

// Only run when asked for by --benchmark_filter, to profile one side or one kind on its own.
BENCHMARK(Frame<OurScene>)->Name("OurFrame")->Unit(benchmark::kMicrosecond);
BENCHMARK(Frame<PixmanScene>)->Name("PixmanFrame")->Unit(benchmark::kMicrosecond);
BENCHMARK(Frame<SdlScene>)->Name("SdlFrame")->Unit(benchmark::kMicrosecond);
BENCHMARK(DrawKind<OurScene>)
    ->Name("OurDrawKind")
    ->DenseRange(0, kDrawKinds - 1)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(DrawKind<PixmanScene>)
    ->Name("PixmanDrawKind")
    ->DenseRange(0, kDrawKinds - 1)
    ->Unit(benchmark::kMicrosecond);

// The largest difference of one colour channel between our screen and a peer's.
template <class PixelOf> int LargestChannelDifference(MemoryImage& ours, PixelOf peerPixel) {
    const uint32_t* pixels = ours.GetPixels();
    int largest = 0;
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) {
            const uint32_t a = pixels[size_t(y) * kScreenWidth + size_t(x)];
            const uint32_t b = peerPixel(x, y);
            for (int shift = 0; shift < 24; shift += 8)
                largest =
                    std::max(largest, std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)));
        }
    return largest;
}

// Largest difference of a colour channel allowed between our frame and a peer's.
constexpr int kPeerTolerance = 8;

void PrintHelp() {
    std::printf(
        "Usage: FrameBench [--rounds=N] [--benchmark_filter=REGEX ...]\n"
        "Draws one full play frame (1024 x 768) with our software drawing, pixman and SDL2\n"
        "surfaces, taking turns, N rounds (default 300), and prints each one's frame time\n"
        "(the 10th percentile of its timed runs), ours over the faster peer's, each kind of\n"
        "drawing timed the same way, whether the outputs agree, and the blit kernels in use.\n"
        "With --benchmark_filter (Google Benchmark options) it runs the matching benchmarks\n"
        "instead: OurFrame, PixmanFrame, SdlFrame, OurDrawKind/K, PixmanDrawKind/K (K 0..3:\n"
        "background, cels, panel, text), for profiling one of them on its own.\n"
        "Example: nice -n -5 taskset -c 1 FrameBench --rounds=2000\n");
}

// Our frame drawn by the generic per-pixel loop must equal the kernels' frame exactly; the
// peers round differently (pixman works on premultiplied pixels) but must draw the same
// picture. Returns false on a mismatch.
bool CheckOutputs(OurScene& ours, const PixmanScene& pixman, const SdlScene& sdl) {
    const bool exact = EqualsGenericFrame(ours);
    const int pixmanDifference =
        LargestChannelDifference(ours.Screen(), [&](int x, int y) { return pixman.Pixel(x, y); });
    const int sdlDifference =
        LargestChannelDifference(ours.Screen(), [&](int x, int y) { return sdl.Pixel(x, y); });
    std::printf("output: ours %s the generic per-pixel loop's; largest channel difference from "
                "pixman %d, from SDL2 %d\n",
                exact ? "equals" : "DIFFERS FROM", pixmanDifference, sdlDifference);
    return exact && pixmanDifference <= kPeerTolerance && sdlDifference <= kPeerTolerance;
}

} // namespace

int main(int argc, char** argv) {
    int rounds = 300;
    bool benchmarks = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            PrintHelp();
            return 0;
        }
        if (arg.rfind("--rounds=", 0) == 0) {
            rounds = std::atoi(arg.c_str() + 9);
            if (rounds < 1) {
                std::fprintf(stderr, "FrameBench: --rounds needs a positive number\n");
                return 2;
            }
        } else if (arg.rfind("--benchmark", 0) == 0) {
            benchmarks = true;
        } else {
            std::fprintf(stderr, "FrameBench: unknown option %s (see --help)\n", arg.c_str());
            return 2;
        }
    }
    if (benchmarks) {
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        return 0;
    }

    OurScene ours;
    PixmanScene pixman;
    SdlScene sdl;
    const auto frameOf = [](auto& scene) {
        return [&scene] {
            for (int kind = 0; kind < kDrawKinds; ++kind)
                scene.Draw(kind);
        };
    };
    std::vector<Samples> frames =
        Interleaved({frameOf(ours), frameOf(pixman), frameOf(sdl)}, rounds);
    const double ourFrame = frames[0].Percentile(kPercentile);
    const double pixmanFrame = frames[1].Percentile(kPercentile);
    const double sdlFrame = frames[2].Percentile(kPercentile);
    std::printf("frame: ours %.1f us, pixman %.1f us, SDL2 %.1f us; ours / faster peer = %.2f\n",
                ourFrame, pixmanFrame, sdlFrame, ourFrame / std::min(pixmanFrame, sdlFrame));
    std::printf("  (10th percentile of %d runs each, taking turns; min / median: ours %.1f / %.1f, "
                "pixman %.1f / %.1f us)\n",
                rounds * kTimedRuns, frames[0].Percentile(0), frames[0].Percentile(0.5),
                frames[1].Percentile(0), frames[1].Percentile(0.5));
    for (int kind = 0; kind < kDrawKinds; ++kind) {
        std::vector<Samples> times =
            Interleaved({[&] { ours.Draw(kind); }, [&] { pixman.Draw(kind); }}, rounds);
        std::printf("  %-10s ours %7.1f us, pixman %7.1f us\n", kDrawKindNames[kind],
                    times[0].Percentile(kPercentile), times[1].Percentile(kPercentile));
    }
    // Every scene ends on a whole frame before the comparison.
    for (int kind = 0; kind < kDrawKinds; ++kind) {
        ours.Draw(kind);
        pixman.Draw(kind);
        sdl.Draw(kind);
    }
    const bool outputsAgree = CheckOutputs(ours, pixman, sdl);
    std::printf("%s\n", Quilo::detail::DescribeKernelLevels().c_str());
    return outputsAgree ? 0 : 1;
}
