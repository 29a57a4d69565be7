// The play frame the frame benchmarks draw into a 1024 x 768 screen image: a palettised
// opaque background, 576 cels of a palettised 32 x 32 sprite sheet with alpha, 20 more
// sprite cels, a 290 x 768 side panel with alpha and ten short strings; our software
// Graphics drawing it (OurScene); and the timing both benchmarks use (Interleaved, Samples).
// Shared by FrameBench (ours against pixman and SDL2) and FrameCost (ours alone, built
// natively and for the browser so that the two builds' frames can be set side by side).
#pragma once

#include "graphics/DDImage.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Quilo::bench {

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
    Picture background;
    Picture sheet;
    Picture panel;
    Picture glyphs; // white glyph boxes with soft edges for the characters 32 to 127
    std::vector<Placement> cels;
    std::vector<TextLine> lines;
};

// Made once, at the first call.
const Scene& TheScene();
// Where the character's glyph lies in the glyph sheet.
Rect GlyphRect(char c);

// The parts of the frame, for the per-kind figures that show where the time goes.
enum DrawKind { kBackground, kCels, kPanel, kText, kDrawKinds };
constexpr const char* kDrawKindNames[kDrawKinds] = {"background", "cels", "panel", "text"};

// A fixed-width font over the glyph sheet, drawn like bitmap fonts: colourised glyph blits.
class SheetFont : public Font {
  public:
    explicit SheetFont(MemoryImage& sheet);
    int StringWidth(const std::string& text) override;
    void DrawString(Graphics& g, int x, int y, const std::string& text, const Color& color,
                    const Rect&) override;
    std::unique_ptr<Font> Duplicate() const override;

  private:
    MemoryImage& sheet_;
};

// The scene drawn with our software Graphics into a screen image of its own.
class OurScene {
  public:
    OurScene();
    void Draw(int kind);
    void DrawFrame();
    MemoryImage& Screen() { return screen_; }

  private:
    DDImage screen_;
    std::unique_ptr<MemoryImage> background_;
    std::unique_ptr<MemoryImage> sheet_;
    std::unique_ptr<MemoryImage> panel_;
    std::unique_ptr<MemoryImage> glyphs_;
    SheetFont font_;
};

// Whether the frame in ours equals, pixel for pixel, the one the generic per-pixel loop
// draws (the processor's kernels switched off for it).
bool EqualsGenericFrame(OurScene& ours);

// Keeps the compiler from dropping drawing whose result nothing else reads.
void KeepPixels(const uint32_t* pixels);

// Wall times of many repetitions of one piece of work, in microseconds.
class Samples {
  public:
    void Add(double us) { us_.push_back(us); }
    // The value below which the fraction q of the samples lie (0 the minimum, 0.5 the median).
    double Percentile(double q);
    size_t Count() const { return us_.size(); }

  private:
    std::vector<double> us_;
};

// The contenders take turns: each round gives every one of them a turn, starting with a
// different one each round, so that a busy neighbour hits all alike. A turn runs the work
// kWarmUpRuns times untimed, then kTimedRuns times, each timed on its own: a game draws
// frame after frame, so its pictures are in the caches, and the turn before must not
// decide how warm they are. betweenRounds, when given, runs after each round, untimed.
constexpr int kWarmUpRuns = 2;
constexpr int kTimedRuns = 3;
std::vector<Samples> Interleaved(const std::vector<std::function<void()>>& sides, int rounds,
                                 const std::function<void()>& betweenRounds = {});

// A frame's cost is this percentile of its timed runs: the cost when nothing else got in
// its way, but not one lucky run.
constexpr double kPercentile = 0.1;

} // namespace Quilo::bench
