/*
 * Paints the front-end scenery on a Canvas: a sky that sets every pixel, planets built from
 * layered shapes, and the buttons, panels and titles laid over them. StarrySky and DrawPlanet
 * compute colours per pixel from Fractal noise and Hash01 values keyed by a seed. The button,
 * panel and title helpers only fix sizes and colours and pass the drawing to DrawButtonPlate,
 * FillOutlined and DrawText.
 */
#include "picture/Backdrops.h"

#include "picture/Art.h"
#include "picture/Noise.h"
#include "picture/Text.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

// Flood writes every pixel opaque, so the sky replaces whatever was on the canvas and has to be
// drawn first.
void StarrySky(Canvas& canvas, uint32_t seed) {
    canvas.Flood([seed](float x, float y) {
        const float nebula = Fractal(x / 200.0f, y / 200.0f, seed, 4);
        const float teal = Fractal(x / 130.0f + 3.0f, y / 130.0f, seed + 7, 3);
        // The base colour blends from top to bottom by y / 768, so row 384 sits halfway.
        Rgba sky = Rgba::Mix(Rgba::Hex(0x0C0A2E), Rgba::Hex(0x2B1152), y / 768.0f);
        // Noise above 0.45 tints toward violet: noise 0.7 gives a mix of (0.7 - 0.45) * 1.6 = 0.4.
        sky = Rgba::Mix(sky, Rgba::Hex(0x6A1E84), std::max(0.0f, nebula - 0.45f) * 1.6f);
        // The teal layer uses its own scale, offset and seed, and starts only above 0.55.
        sky = Rgba::Mix(sky, Rgba::Hex(0x1A5A8A), std::max(0.0f, teal - 0.55f) * 1.4f);
        const int ix = int(x), iy = int(y);
        // A pixel becomes a small star when its hash passes 0.997, and a second hash moves it 40
        // to 100% toward white.
        if (Hash01(ix, iy, seed + 1) > 0.997f)
            sky = Rgba::Mix(sky, Rgba::Hex(0xFFFFFF), 0.4f + 0.6f * Hash01(ix, iy, seed + 2));
        return sky;
    });
    // A few bigger twinkling stars.
    for (int i = 0; i < 40; ++i) {
        // Each big star's position and radius, 2 to 5 px, come from hashes of its index under seed
        // + 3.
        const float x = Hash01(i, 0, seed + 3) * float(canvas.Width());
        const float y = Hash01(i, 1, seed + 3) * float(canvas.Height());
        const float r = 2.0f + 3.0f * Hash01(i, 2, seed + 3);
        // A faint halo of radius 1.6r sits behind a four-point star whose arms reach 2r and whose
        // inner corners lie 0.4r out on the diagonals.
        canvas.Fill(Circle(x, y, r * 1.6f), Rgba::Hex(0xBFE8FF, 0.12f));
        canvas.Fill(Polygon({x, y - r * 2, x + r * 0.4f, y - r * 0.4f, x + r * 2, y, x + r * 0.4f,
                             y + r * 0.4f, x, y + r * 2, x - r * 0.4f, y + r * 0.4f, x - r * 2, y,
                             x - r * 0.4f, y - r * 0.4f}),
                    Rgba::Hex(0xF4FBFF, 0.9f));
    }
}

void DrawPlanet(Canvas& canvas, int world, float cx, float cy, float r) {
    struct World {
        uint32_t light, dark, spot;
        bool ring;
    };
    static constexpr World kWorlds[] = {
        {0xC08CFF, 0x4A1E8C, 0x7FF4FF, false}, // Zevader: violet crystal world
        {0x9BE35A, 0x1E7A34, 0xF08A24, false}, // Vegatari: leafy with carrot patches
        {0xFFB0D0, 0xE0507A, 0xFFE14D, true},  // Cartoonia: candy stripes and a ring
    };
    // Clamping world to 1 to 3 makes any other value draw the nearest world.
    const World& look = kWorlds[std::clamp(world, 1, 3) - 1];
    const uint32_t seed = uint32_t(world) * 131u;
    canvas.Fill(Circle(cx, cy, r * 1.18f), Rgba::Hex(look.light, 0.12f));
    // The ring takes two passes. This one leaves out the band inside the planet above the ring's
    // centre line; the ball then covers the rest of the band inside its disc. The second pass
    // redraws only the lower half of the band on top, so the ring goes behind the planet at the
    // back and in front of it at the bottom.
    if (look.ring)
        canvas.Fill(Subtract(Outline(Ellipse(cx, cy + r * 0.05f, r * 1.6f, r * 0.38f), r * 0.12f),
                             Subtract(Circle(cx, cy, r),
                                      RoundRect(cx - 2 * r, cy + r * 0.05f, 4 * r, 2 * r, 0))),
                    Rgba::Hex(0xFFF3A0));
    const Shape ball = Circle(cx, cy, r);
    canvas.Fill(ball, [=](float x, float y) {
        const float u = (x - cx) / r, v = (y - cy) / r;
        // Light comes from the top-left: at u -0.6, v -0.8 shade is 1, fully light, and at the
        // opposite edge it is 0.1.
        float shade = std::clamp(0.55f - 0.45f * (u * 0.6f + v * 0.8f), 0.0f, 1.0f);
        Rgba c = Rgba::Mix(Rgba::Hex(look.dark), Rgba::Hex(look.light), shade);
        const float surface = Fractal(u * 3.0f + 10.0f, v * 3.0f, seed, 3);
        if (world == 3) {
            // World 3 gets wavy stripes instead of patches. The +8 keeps the fmod argument
            // positive across the disc, and 35% of each stripe period is lightened.
            if (std::fmod(v * 4.0f + 8.0f + 0.3f * std::sin(u * 3.0f), 1.0f) < 0.35f)
                c = c.Shade(0.25f);
        } else if (surface > 0.6f) {
            // Other worlds mix in their spot colour where the noise is high and darken where it is
            // low.
            c = Rgba::Mix(c, Rgba::Hex(look.spot), 0.55f);
        } else if (surface < 0.35f) {
            c = c.Shade(-0.15f);
        }
        return c;
    });
    // A 3-px ink border lying just inside the ball edge.
    canvas.Fill(Outline(Grow(ball, -1.5f), 3.0f), kInk);
    if (look.ring)
        canvas.Fill(Subtract(Outline(Ellipse(cx, cy + r * 0.05f, r * 1.6f, r * 0.38f), r * 0.12f),
                             RoundRect(cx - 2 * r, cy - 2 * r, 4 * r, 2.05f * r, 0)),
                    Rgba::Hex(0xFFF3A0));
    // The highlight sits up and to the left, matching the shading's light direction.
    canvas.Fill(Ellipse(cx - r * 0.4f, cy - r * 0.45f, r * 0.28f, r * 0.16f), Rgba{1, 1, 1, 0.45f});
}

// Places a plate on the bottom row's hit rectangle with a size-20 label.
void BottomButton(Canvas& canvas, float left, const std::string& label) {
    DrawButtonPlate(canvas, left, kBottomRowTop, kButtonWidth, kBottomRowHeight, label, 20,
                    Rgba::Hex(0x3B86F0));
}

void TextPanel(Canvas& canvas, float x, float y, float w, float h) {
    // The shadow is offset 5 right and 6 down, with corner radius 18 and a 3-px border on the
    // translucent fill.
    canvas.Fill(RoundRect(x + 5, y + 6, w, h, 18), Rgba{0, 0, 0, 0.35f});
    canvas.FillOutlined(RoundRect(x, y, w, h, 18), Rgba::Hex(0x1A1338, 0.82f), Rgba::Hex(0x8A7FD0),
                        3.0f);
}

void TitleText(Canvas& canvas, const std::string& text, float cx, float baseline, float size) {
    TextStyle style;
    style.size = size;
    // The gradient runs from 0.75 of the size above the baseline down to the baseline.
    style.paint = LinearGradient(0, baseline - size * 0.75f, Rgba::Hex(0xFFF6B0), 0, baseline,
                                 Rgba::Hex(0xFF8A2C));
    style.outline = kInk;
    // Outline and shadow grow with the size but never drop below 3 px: size 84 gives an outline of
    // 6 and a shadow offset of about 4.7.
    style.outlineWidth = std::max(3.0f, size / 14.0f);
    style.shadow = Rgba{0, 0, 0, 0.5f};
    style.shadowOffset = std::max(3.0f, size / 18.0f);
    DrawText(canvas, text, cx, baseline, style, Align::Centre);
}

} // namespace assetgen
