// The accelerated route draws what the software route draws: every scene is drawn into
// one screen image in software and into another through the 3-D device (OpenGL, Mesa's
// software rasteriser on machines without a GPU), and the two pictures are compared.
#include "graphics/GpuDrawer.h"

#include "graphics/DDImage.h"
#include "graphics/Graphics.h"
#include "graphics/SysFont.h"

#include "../support/GpuWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace Quilo {
namespace {

// The device blends with a division by 255 and rounds; the software loops divide by 256
// and truncate, and a colourised blit scales twice. Over a whole scene the same blend
// differs by up to three levels per channel; a wrong blend mode, texel or edge differs
// by far more.
constexpr int kTolerance = 3;

// Both screen images and the drawer use this size, and Compare reads exactly kWidth x kHeight
// pixels from each.
constexpr int kWidth = 160;
constexpr int kHeight = 120;

// Packs the channels as 0xAARRGGBB.
uint32_t Pixel(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    return a << 24 | r << 16 | g << 8 | b;
}

// Calls pixel once for each position, in row-major order.
MemoryImage MakeImage(int width, int height, const std::function<uint32_t(int, int)>& pixel) {
    std::vector<uint32_t> pixels(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[size_t(y) * size_t(width) + size_t(x)] = pixel(x, y);
    MemoryImage image;
    image.SetPixels(pixels.data(), width, height);
    return image;
}

// The largest difference of one colour channel between two pictures (the screen has no
// alpha), with where it is.
struct Difference {
    // Largest channel difference found so far. At zero, x and y stay -1.
    int worst = 0;
    int x = -1;
    int y = -1;
    uint32_t software = 0;
    uint32_t device = 0;
};

// Rows are kWidth apart in both buffers. Only the blue, green and red bytes are compared. A later
// pixel replaces the result only when it is strictly worse, so ties keep the first place found.
Difference Compare(const uint32_t* software, const uint32_t* device) {
    Difference result;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const uint32_t a = software[y * kWidth + x];
            const uint32_t b = device[y * kWidth + x];
            for (int shift : {0, 8, 16}) {
                const int d = std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF));
                if (d > result.worst) result = {d, x, y, a, b};
            }
        }
    return result;
}

class GpuDrawerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!gpu.Open()) return;
        std::string error;
        // The drawer is built at the screen size. If creation fails, error holds the reason and
        // the assertion shows it.
        drawer = GpuDrawer::Create(gpu.Device(), kWidth, kHeight, error);
        ASSERT_NE(drawer, nullptr) << error;
    }
    // Releases the drawer while gpu, which provides its device, still exists.
    void TearDown() override { drawer.reset(); }

    // A screen image as the display makes it: opaque, no alpha of its own.
    static void MakeScreen(DDImage& screen) {
        screen.Create(kWidth, kHeight);
        screen.SetSurfaceMode(false, false);
    }

    // Draws the scene both ways (on an opaque background) and compares.
    void ExpectSamePicture(const char* name, const std::function<void(DDImage&)>& scene) {
        DDImage software;
        DDImage device;
        MakeScreen(software);
        MakeScreen(device);
        // Only the device screen gets the drawer. The other screen draws with the software loops.
        device.SetDrawer(drawer.get());
        // Both screens get the same opaque background and then the same scene, so the only
        // difference left is the route that drew them.
        for (DDImage* screen : {&software, &device}) {
            Graphics g(*screen);
            g.SetColor({40, 60, 90, 255});
            g.FillRect(0, 0, kWidth, kHeight);
            scene(*screen);
        }
        // A device failure is reported with its message before any pixels are compared, rather
        // than as a large pixel difference.
        ASSERT_FALSE(drawer->Failed()) << name << ": " << drawer->LastError();
        const Difference d = Compare(software.GetPixels(), device.GetPixels());
        EXPECT_LE(d.worst, kTolerance) << name << " at (" << d.x << ", " << d.y << "): software "
                                       << std::hex << d.software << ", device " << d.device;
    }

    testing::GpuWindow gpu;
    std::unique_ptr<GpuDrawer> drawer;

    // Every alpha from 0 to 255 across, colours changing down.
    MemoryImage sprite = MakeImage(40, 30, [](int x, int y) {
        // Alpha x * 255 / 39 runs from 0 at x = 0 to 255 at x = 39. Blue is 30 plus (x * y) % 200,
        // so it stays within 30..229.
        return Pixel(uint32_t(x * 255 / 39), uint32_t(y * 8), uint32_t(200 - x * 3),
                     uint32_t(30 + x * y % 200));
    });
    MemoryImage opaque = MakeImage(32, 24, [](int x, int y) {
        // Every pixel is opaque. x and y stay below 32, so x ^ y stays below 32 and blue stays at
        // or below 248.
        return Pixel(255, uint32_t(x * 7), uint32_t(y * 9), uint32_t((x ^ y) * 8));
    });
    // A sheet of 4 x 2 cels, 12 x 10 each, with transparent and soft pixels.
    MemoryImage sheet = MakeImage(48, 20, [](int x, int y) {
        // cel counts across, then down: the top row is 0..3 and the bottom row is 4..7. Red grows
        // by 30 per cel.
        const uint32_t cel = uint32_t(x / 12 + 4 * (y / 10));
        const bool edge = x % 12 == 0 || y % 10 == 0;
        // The first column and the first row of each cel are fully transparent, the second column
        // has alpha 128, and the rest is opaque.
        return Pixel(edge ? 0 : (x % 12 == 1 ? 128 : 255), 30 * cel, 255 - 20 * cel, 90);
    });
    MemoryImage palettised = MakeImage(20, 16, [](int x, int y) {
        // Every third diagonal is transparent black. The other pixels are opaque, with blue
        // stepping 0, 60, 120, 180 across.
        return (x + y) % 3 == 0 ? Pixel(0, 0, 0, 0) : Pixel(255, 250, 200, uint32_t(x % 4 * 60));
    });
    SysFont font{"DejaVu Sans", 12};
};

// The fills test alpha 255, 254, 128, 1 and 0, outlines, a rectangle covering the whole screen,
// and one that starts off-screen at -10, -10.
TEST_F(GpuDrawerTest, FillsAndOutlinesBlendLikeTheSoftware) {
    ExpectSamePicture("fills", [](DDImage& screen) {
        Graphics g(screen);
        const struct {
            Color color;
            Rect rect;
            bool outline;
        } fills[] = {
            {{255, 0, 0, 255}, {5, 5, 30, 20}, false},
            {{0, 255, 0, 128}, {20, 10, 40, 40}, false},
            {{255, 255, 255, 1}, {0, 0, 80, 60}, false},
            {{0, 0, 255, 254}, {60, 60, 30, 30}, false},
            {{9, 9, 9, 0}, {0, 0, kWidth, kHeight}, false},
            {{255, 200, 0, 255}, {100, 10, 20, 10}, true},
            {{200, 0, 200, 100}, {110, 40, 30, 30}, true},
            {{10, 20, 30, 200}, {150, 100, 40, 40}, false},
            {{255, 255, 255, 255}, {-10, -10, 15, 15}, false},
        };
        for (const auto& fill : fills) {
            g.SetColor(fill.color);
            // An outline is DrawRect; every other entry is FillRect.
            fill.outline ? g.DrawRect(fill.rect) : g.FillRect(fill.rect);
        }
        g.ClearRect(130, 80, 10, 10);
    });
}

TEST_F(GpuDrawerTest, BlitsInEveryDrawModeAndColour) {
    const struct {
        const char* name;
        DrawMode mode;
        bool colorize;
        Color color;
    } modes[] = {
        {"normal", DrawMode::Normal, false, kWhite},
        {"colourised", DrawMode::Normal, true, {255, 128, 40, 255}},
        {"colourised, half transparent", DrawMode::Normal, true, {90, 255, 200, 120}},
        {"additive", DrawMode::Additive, false, kWhite},
        {"additive, colourised", DrawMode::Additive, true, {200, 100, 255, 180}},
    };
    for (const auto& m : modes) {
        ExpectSamePicture(m.name, [&](DDImage& screen) {
            Graphics g(screen);
            g.SetDrawMode(m.mode);
            g.SetColorizeImages(m.colorize);
            g.SetColor(m.color);
            // Each image is drawn at 3, 4 in the current translation, and the translation changes
            // after each one, so the three images do not overlap.
            for (MemoryImage* image : {&sprite, &opaque, &palettised}) {
                g.DrawImage(*image, 3, 4);
                g.Translate(45, 10);
            }
            // After the loop the translation still applies, so the sub-rectangle is tested under
            // it as well.
            g.DrawImage(sprite, 10, 60, Rect{5, 5, 20, 20});
        });
    }
}

// Tests draws cut by the screen edges on all four sides and a source rectangle that does not fit
// the sprite.
TEST_F(GpuDrawerTest, ClippingAtTheClipRectangleAndTheEdges) {
    ExpectSamePicture("clipped", [&](DDImage& screen) {
        Graphics g(screen);
        g.DrawImage(sprite, -15, -10);
        g.DrawImage(opaque, kWidth - 10, kHeight - 8);
        g.DrawImage(sprite, 30, 80, Rect{30, 20, 20, 20}); // reaches past the source: nothing
        // Everything after this line, including the full-screen fill, is limited to the clip
        // rectangle.
        g.ClipRect(50, 30, 40, 25);
        g.DrawImage(sprite, 40, 20);
        g.DrawImage(opaque, 80, 50);
        g.SetColor({255, 255, 0, 160});
        g.FillRect(0, 0, kWidth, kHeight);
    });
}

TEST_F(GpuDrawerTest, CelsAndNineSliceBoxes) {
    ExpectSamePicture("cels", [&](DDImage& screen) {
        sheet.SetCelGrid(2, 4);
        Graphics g(screen);
        for (int cel = 0; cel <= 8; ++cel) // cel 8 lies outside the grid
            g.DrawCel(sheet, 5 + cel * 14, 5, cel);
        g.DrawCel(sheet, 5, 20, 3, 1);
        g.DrawImageNineSlice({10, 40, 100, 50}, opaque);
        g.DrawImageNineSlice({120, 40, 20, 70}, sprite);
        // 10 x 10 is smaller than two corners of the 32 x 24 image, so the corners overlap.
        g.DrawImageNineSlice({130, 5, 10, 10}, opaque); // narrower than two corners
    });
}

TEST_F(GpuDrawerTest, StretchedBlitsNearestAndFiltered) {
    const struct {
        const char* name;
        Rect dest;
        Rect source;
        bool fast;
    } stretches[] = {
        {"nearest, twice the size", {0, 0, 80, 60}, {0, 0, 40, 30}, true},
        {"nearest, half the size", {90, 5, 20, 15}, {0, 0, 40, 30}, true},
        {"nearest, odd factors, part of the source", {10, 70, 57, 33}, {3, 2, 21, 17}, true},
        {"nearest, beyond the edge", {120, 60, 64, 48}, {0, 0, 32, 24}, true},
        {"filtered, larger", {0, 0, 100, 70}, {0, 0, 40, 30}, false},
        {"filtered, smaller", {100, 10, 17, 13}, {0, 0, 40, 30}, false},
        {"filtered, beyond the edge", {-20, 50, 90, 90}, {2, 2, 30, 20}, false},
    };
    for (const auto& s : stretches) {
        ExpectSamePicture(s.name, [&](DDImage& screen) {
            Graphics g(screen);
            g.SetFastStretch(s.fast);
            // Rows 110 to 119 stay outside the clip, so a stretch reaching past y = 110 is also
            // cut there.
            g.ClipRect(0, 0, kWidth, 110);
            g.DrawImage(sprite, s.dest, s.source);
            // The opaque image is stretched to the same size, offset by 30, 10, so a second source
            // with no alpha goes through the same scaling.
            g.DrawImage(opaque, {s.dest.x + 30, s.dest.y + 10, s.dest.width, s.dest.height},
                        {0, 0, 32, 24});
        });
    }
}

TEST_F(GpuDrawerTest, MirroredBlits) {
    ExpectSamePicture("mirrored", [&](DDImage& screen) {
        // Covers a whole-image mirror, a tinted sub-rectangle, one that starts off the left edge,
        // an additive one near the right edge, and a mirrored stretch.
        screen.BltFlipped(sprite, 10, 10, {0, 0, 40, 30}, kWhite, DrawMode::Normal);
        screen.BltFlipped(sprite, 60, 10, {10, 5, 20, 20}, {255, 100, 100, 200}, DrawMode::Normal);
        screen.BltFlipped(opaque, -12, 60, {0, 0, 32, 24}, kWhite, DrawMode::Normal);
        screen.BltFlipped(sprite, kWidth - 25, 80, {0, 0, 40, 30}, kWhite, DrawMode::Additive);
        screen.StretchBltFlipped(sprite, {60, 50, 80, 60}, {0, 0, 40, 30}, {0, 0, kWidth, kHeight},
                                 kWhite, DrawMode::Normal, true);
    });
}

TEST_F(GpuDrawerTest, TextWithColourCodesAndWrapping) {
    ExpectSamePicture("text", [&](DDImage& screen) {
        Graphics g(screen);
        g.SetFont(&font);
        g.SetColor({255, 255, 200, 255});
        // ^FF4040^ changes the colour partway through the string. The device route must split the
        // string at the same place as the software route.
        g.DrawString("Zubbos ^FF4040^home", 4, 16);
        g.SetColor({120, 255, 120, 170});
        g.DrawWrappedText({4, 24, 150, 90}, "Bring every one of them home before the countdown");
    });
}

TEST_F(GpuDrawerTest, HardLinesInEveryDirectionAndMode) {
    ExpectSamePicture("lines", [&](DDImage& screen) {
        const struct {
            double x1, y1, x2, y2;
            Color color;
            DrawMode mode;
        } lines[] = {
            {0, 0, kWidth - 1, kHeight - 1, {255, 255, 255, 255}, DrawMode::Normal},
            {kWidth - 1, 0, 0, kHeight - 1, {255, 0, 0, 128}, DrawMode::Normal},
            {-30, 50, 200, 70, {0, 255, 0, 255}, DrawMode::Additive},
            {10.7, 100.2, 150.9, 20.5, {0, 128, 255, 90}, DrawMode::Additive},
            {5, 5, 5, 90, {255, 255, 0, 200}, DrawMode::Normal},
            {20, 110, 140, 110, {255, 0, 255, 255}, DrawMode::Normal},
            {30, 30, 31, 90, {200, 200, 200, 0}, DrawMode::Normal},
        };
        for (const auto& line : lines)
            screen.DrawLine(line.x1, line.y1, line.x2, line.y2, line.color, line.mode);
    });
}

TEST_F(GpuDrawerTest, SoftwareOperationsBetweenDeviceOperations) {
    // An antialiased line is drawn in software: the device's picture comes back first,
    // and goes out again before the next device operation.
    ExpectSamePicture("mixed", [&](DDImage& screen) {
        Graphics g(screen);
        g.DrawImage(sprite, 5, 5);
        screen.DrawSmoothLine(0, 0, kWidth - 1, kHeight - 1, {255, 255, 255, 255});
        g.DrawImage(opaque, 20, 20);
        screen.DrawSmoothLine(kWidth - 1, 0, 0, kHeight - 1, {255, 0, 0, 128});
        g.SetColor({0, 0, 0, 100});
        g.FillRect(40, 40, 60, 40);
    });
}

TEST_F(GpuDrawerTest, ChangedSourcesAreUploadedAgainAndSwitchingRoutesKeepsThePicture) {
    ExpectSamePicture("switched", [&](DDImage& screen) {
        // Read before the drawer is detached, so that the software screen is never given the
        // drawer later on.
        const bool onDevice = screen.IsDrawnOnDevice();
        Graphics g(screen);
        MemoryImage changing = MakeImage(8, 8, [](int, int) { return Pixel(255, 255, 0, 0); });
        g.DrawImage(changing, 2, 2);
        // The image changes between two draws of the same MemoryImage. The second draw must show
        // the new left half on both routes.
        changing.FillRect({0, 0, 4, 8}, {0, 0, 255, 255}, DrawMode::Normal);
        g.DrawImage(changing, 12, 2);
        // Only the device pass drew changing through the drawer. Its entry is dropped there before
        // the local image goes out of scope.
        if (onDevice) drawer->DropTexture(changing);
        // Half the scene on the device, the rest in software, then on the device again.
        screen.SetDrawer(nullptr);
        g.DrawImage(sprite, 30, 30);
        // Only the device screen goes back to the device. The software screen stays in software
        // for the whole scene.
        if (onDevice) screen.SetDrawer(drawer.get());
        g.DrawImage(opaque, 50, 40);
    });
}

} // namespace
} // namespace Quilo
