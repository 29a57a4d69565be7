// The level map: a dotted route through 20 stops around the Quorvian system. Stops 1-3
// are the demo's planets; the rest are the moons of the full game, shown locked.
#include "picture/Screens.h"

#include "picture/Art.h"
#include "picture/Backdrops.h"
#include "picture/Noise.h"
#include "picture/Planets.h"
#include "picture/Text.h"

#include <array>
#include <cmath>
#include <string>

namespace assetgen {
namespace {

// Top-left corners of the ring marker for levels 1-20, as the game places it; each
// stop is drawn at the centre of the 96 x 96 ring.
constexpr std::array<std::array<float, 2>, 20> kMarkers = {{
    {192, 256}, {256, 160}, {224, 64},  {128, 32},  {32, 96},   {0, 192},   {0, 320},
    {64, 448},  {160, 544}, {288, 608}, {416, 640}, {544, 640}, {672, 608}, {800, 544},
    {832, 416}, {832, 256}, {736, 160}, {608, 160}, {512, 224}, {448, 320},
}};
// Half the 96-pixel ring, which moves a marker's corner to its centre.
constexpr float kRingHalf = 48;

// Takes a zero-based stop, which is the level minus one. Stop 0's centre is (240, 304).
std::array<float, 2> StopCentre(int stop) {
    return {kMarkers[stop][0] + kRingHalf, kMarkers[stop][1] + kRingHalf};
}

void Route(Canvas& canvas) {
    // Joins each stop to the next; no segment runs from the last stop back to the first.
    for (int stop = 0; stop + 1 < int(kMarkers.size()); ++stop) {
        const auto [x0, y0] = StopCentre(stop);
        const auto [x1, y1] = StopCentre(stop + 1);
        const float length = std::hypot(x1 - x0, y1 - y0);
        // Dots are about 14 px apart. Stop 0 to stop 1 is about 115 px, giving dots = 8 and seven
        // dots drawn. A segment under 28 px gets none.
        const int dots = int(length / 14);
        // Starting at 1 and stopping before dots keeps dots off the stops' centres.
        for (int d = 1; d < dots; ++d) {
            const float t = float(d) / float(dots);
            canvas.FillOutlined(Circle(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, 3.5f),
                                Rgba::Hex(0xFFF3A0), kInk, 1.5f);
        }
    }
}

void LockedMoon(Canvas& canvas, int stop) {
    const auto [cx, cy] = StopCentre(stop);
    const float r = 20;
    canvas.FillOutlined(
        Circle(cx, cy, r),
        RadialGradient(cx - 6, cy - 7, 26, Rgba::Hex(0xB8B4D0), Rgba::Hex(0x55507A)), kInk, 2.5f);
    for (int i = 0; i < 3; ++i) {
        // Each crater uses its own seed (77, 78, 79) for angle, distance and size, so these vary
        // separately yet repeat on every run. Craters sit 5 to 13 px from the centre with radii
        // from 2.5 to 4.5.
        const float a = Hash01(stop, i, 77) * 6.28f;
        const float d = 5 + 8 * Hash01(stop, i, 78);
        canvas.Fill(
            Circle(cx + d * std::cos(a), cy + d * std::sin(a), 2.5f + 2 * Hash01(stop, i, 79)),
            Rgba::Hex(0x45406A, 0.8f));
    }
    TextStyle number;
    number.size = 16;
    number.outline = kInk;
    number.outlineWidth = 2.5f;
    // Shows stop + 1, the level number.
    DrawText(canvas, std::to_string(stop + 1), cx, cy + 6, number, Align::Centre);
}

} // namespace

Canvas MakeSelect() {
    Canvas canvas(kScreenWidth, kScreenHeight);
    StarrySky(canvas, 606);
    // A soft sun glow in the middle of the system.
    canvas.Fill(Circle(660, 420, 120), Rgba::Hex(0xFFD23F, 0.08f));
    canvas.Fill(Circle(660, 420, 70), Rgba::Hex(0xFFD23F, 0.12f));
    canvas.FillOutlined(Circle(660, 420, 42),
                        RadialGradient(650, 410, 50, Rgba::Hex(0xFFF6C0), Rgba::Hex(0xFF9A3C)),
                        kInk, 3.0f);
    Route(canvas);
    // Stops 3 to 19, which are levels 4 to 20. These are drawn after Route, so the moons cover the
    // route dots.
    for (int stop = 3; stop < int(kMarkers.size()); ++stop)
        LockedMoon(canvas, stop);
    const std::array<const char*, 3> names = {"Zevader", "Vegatari", "Cartoonia"};
    for (int world = 1; world <= 3; ++world) {
        const auto [cx, cy] = StopCentre(world - 1);
        // The first three stops get planets instead of moons, drawn over the route.
        DrawPlanet(canvas, world, cx, cy, 28);
        TextStyle label;
        label.size = 22;
        label.paint = Solid(Rgba::Hex(0xFFF3A0));
        label.outline = kInk;
        label.outlineWidth = 3;
        DrawText(canvas, std::to_string(world) + ". " + names[world - 1],
                 cx + (world == 3 ? 60 : 50), cy + 8, label);
    }
    TitleText(canvas, "The Quorvian System", 512, 46, 40);
    TextStyle hint;
    hint.face = Face::Sans;
    hint.size = 18;
    hint.paint = Solid(Rgba::Hex(0xD9D2FF));
    hint.outline = kInk;
    hint.outlineWidth = 2;
    DrawText(canvas, "The blinking ring shows the next planet", 512, 526, hint, Align::Centre);
    return canvas;
}

} // namespace assetgen
