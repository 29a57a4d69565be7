/*
 * Draws each sheet tile in 32 x 32 cel units, passed through the pen for position and scale. Most
 * shapes go through Outlined, which fills a shape and strokes it in kInk. Vertical gives
 * top-to-bottom gradients, and Label draws centred, outlined numbers. Objects two cels wide are
 * drawn whole on a 64 x 32 canvas, and HalfOfWide keeps one half. UsedConverter also draws on its
 * own canvas so it can fade as a unit. The part, frame, stage and colour indices arrive already
 * rebased by the sprite code.
 */
#include "picture/Tiles.h"

#include "picture/Art.h"
#include "picture/Text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace assetgen::tiles {
namespace {

const Rgba kWhite = Rgba::Hex(0xFFFFFF);
const Rgba kSteel = Rgba::Hex(0x8E96A8);
const Rgba kPadDark = Rgba::Hex(0x2D2A4A);

// The default outline width of 1.1 is in cel units and is scaled by the pen.
void Outlined(Canvas& canvas, const Pen& pen, const Shape& shape, const Paint& paint,
              float width = 1.1f) {
    canvas.FillOutlined(shape, paint, kInk, pen.Line(width));
}

// Both ends share x 0, so the colour changes with y only.
Paint Vertical(const Pen& pen, float v0, Rgba top, float v1, Rgba bottom) {
    return LinearGradient(0, pen.Y(v0), top, 0, pen.Y(v1), bottom);
}

// Centres the text on cx with its baseline at baseline. Size and outline scale with the pen.
void Label(Canvas& canvas, const Pen& pen, const std::string& text, float cx, float baseline,
           float size, Rgba colour) {
    TextStyle style;
    style.size = pen.L(size);
    style.paint = Solid(colour);
    style.outline = kInk;
    style.outlineWidth = pen.Line(1.2f);
    DrawText(canvas, text, pen.X(cx), pen.Y(baseline), style, Align::Centre);
}

// Draws a 64 x 32 piece of art (in cel units, through `draw`) and keeps the left or
// right cel of it, so two-cel objects join without bleeding into neighbouring cels.
template <typename Draw> void HalfOfWide(Canvas& canvas, const Pen& pen, bool right, Draw draw) {
    // A cel is lround(32 * scale) pixels. The wide canvas is drawn with a pen at its own origin,
    // so the art's coordinates run 0 to 64.
    const int cel = int(std::lround(pen.L(32)));
    Canvas wide(2 * cel, cel);
    draw(wide, Pen{0, 0, pen.scale});
    // At scale 1, right keeps pixels 32 to 63 and left keeps 0 to 31. The half is pasted at the
    // rounded pen position.
    canvas.Draw(wide.Crop(right ? cel : 0, 0, cel, cel), int(std::lround(pen.x)),
                int(std::lround(pen.y)));
}

} // namespace

void Arrow(Canvas& canvas, const Pen& pen, int dir) {
    // As drawn, the polygon's tip is at the top. dir is clamped to 1 to 4 and mapped to a turn
    // count: dir 1 gives 0 turns, 2 gives 2, 3 gives 3 and 4 gives 1.
    static constexpr int kTurns[] = {0, 0, 2, 3, 1};
    Outlined(
        canvas, pen, pen.Circle(16, 16, 13.5f),
        RadialGradient(pen.X(12), pen.Y(11), pen.L(18), Rgba::Hex(0xFFFBEA), Rgba::Hex(0xE9D9A8)));
    Outlined(
        canvas, pen,
        pen.Polygon({16, 4.5f, 26, 15, 20.5f, 15, 20.5f, 26.5f, 11.5f, 26.5f, 11.5f, 15, 6, 15},
                    kTurns[std::clamp(dir, 1, 4)]),
        Solid(Rgba::Hex(0xFF7A1A)));
}

void TubeBack(Canvas& canvas, const Pen& pen, int part) {
    // Only the first part is trimmed at the top and only the last at the bottom. Part 1 runs edge
    // to edge with square corners, so stacked cels join up.
    const float top = part == 0 ? 3 : 0;
    const float bottom = part == 2 ? 30 : 32;
    canvas.Fill(
        pen.RoundRect(4, top, 24, bottom - top, part == 1 ? 0 : 2),
        LinearGradient(pen.X(4), 0, Rgba::Hex(0x164A5E), pen.X(28), 0, Rgba::Hex(0x2F93AD)));
    for (float v : {6.0f, 17.0f})
        canvas.Fill(
            pen.Polygon({10, v + 8, 16, v + 2, 22, v + 8, 22, v + 11, 16, v + 5, 10, v + 11}),
            Rgba{1, 1, 1, 0.25f});
    // Only the bottom part gets the dark floor ellipse.
    if (part == 2) canvas.Fill(pen.Ellipse(16, 30, 13, 2.5f), Rgba::Hex(0x0E2F3C));
}

void TubeFront(Canvas& canvas, const Pen& pen, int part) {
    const float top = part == 0 ? 3 : 0;
    const float bottom = part == 2 ? 30 : 32;
    // The translucent side walls and the highlight run the same height as the back, so front and
    // back line up in every part.
    canvas.Fill(pen.RoundRect(4, top, 3.5f, bottom - top, 0), Rgba::Hex(0xBFF3FF, 0.55f));
    canvas.Fill(pen.RoundRect(24.5f, top, 3.5f, bottom - top, 0), Rgba::Hex(0x7FD8EE, 0.45f));
    canvas.Fill(pen.RoundRect(8.5f, top, 2, bottom - top, 0), Rgba{1, 1, 1, 0.35f});
    canvas.Fill(pen.RoundRect(3, top, 1.3f, bottom - top, 0), kInk);
    canvas.Fill(pen.RoundRect(27.7f, top, 1.3f, bottom - top, 0), kInk);
    if (part == 0) {
        // The same ellipse is stroked twice, thick in ink and then thin in cyan, so the rim looks
        // outlined.
        canvas.Fill(Outline(pen.Ellipse(16, 3.5f, 12.5f, 2.8f), pen.Line(2.6f)), kInk);
        canvas.Fill(Outline(pen.Ellipse(16, 3.5f, 12.5f, 2.8f), pen.Line(1.2f)),
                    Rgba::Hex(0x9FE8FA));
    } else if (part == 2) {
        Outlined(canvas, pen, pen.RoundRect(1.5f, 26.5f, 29, 5, 2),
                 Vertical(pen, 26, Rgba::Hex(0xC9D1DE), 32, Rgba::Hex(0x6C7486)));
    } else {
        canvas.Fill(pen.RoundRect(3, 14.5f, 26, 2.5f, 1), Rgba::Hex(0x9FE8FA, 0.8f));
    }
}

// Part 0 is the mouth, part 1 the run, and part 2 the end with its bumper.
void Chute(Canvas& canvas, const Pen& pen, int part) {
    const Rgba slide = Rgba::Hex(0xF06A2E);
    if (part == 0) {
        Outlined(canvas, pen, pen.RoundRect(3, 6, 26, 26, 6),
                 Vertical(pen, 6, slide.Shade(0.3f), 32, slide));
        canvas.Fill(pen.Ellipse(16, 12, 10, 5.5f), Rgba::Hex(0x241A2E));
        canvas.Fill(Outline(pen.Ellipse(16, 12, 10, 5.5f), pen.Line(1.5f)), Rgba::Hex(0xFFD28A));
    } else {
        const float end = part == 2 ? 24 : 32;
        // The body starts at v -2, so its outline's top edge falls outside the cel and the run
        // joins the cel above seamlessly.
        Outlined(canvas, pen, pen.RoundRect(6, -2, 20, end + 2, part == 2 ? 6 : 0),
                 LinearGradient(pen.X(6), 0, slide.Shade(-0.25f), pen.X(26), 0, slide.Shade(0.2f)));
        canvas.Fill(pen.RoundRect(12, 0, 8, end - 3, 3), Rgba{1, 1, 1, 0.2f});
    }
    // Chevrons pointing down the slide.
    for (float v : part == 0 ? std::array{20.0f, 25.0f} : std::array{5.0f, 15.0f})
        canvas.Fill(pen.Polygon({11, v, 16, v + 5, 21, v, 21, v + 3, 16, v + 8, 11, v + 3}),
                    Rgba{1, 1, 1, 0.75f});
    if (part == 2) {
        // The exit ends in a bumper that nobody can walk onto.
        Outlined(canvas, pen, pen.RoundRect(3, 23, 26, 7, 3.5f),
                 Vertical(pen, 23, Rgba::Hex(0xFFE14D), 30, Rgba::Hex(0xD69A12)));
        for (float u : {7.0f, 14.0f, 21.0f})
            canvas.Fill(pen.Polygon({u, 29, u + 3, 24, u + 6, 24, u + 3, 29}),
                        Rgba{0, 0, 0, 0.55f});
    }
}

// Stages 0 to 2 are the whole block, and stage 1 onward adds cracks. Any stage above 2 draws the
// broken form, and stage 3 differs from later stages only in spread, size, dust alpha and dust
// size.
void Block(Canvas& canvas, const Pen& pen, int colour, int stage) {
    const Rgba base = KindColour(colour);
    auto solid = [&](float u, float v, float size) {
        Outlined(canvas, pen, pen.RoundRect(u, v, size, size, size * 0.18f),
                 LinearGradient(pen.X(u), pen.Y(v), base.Shade(0.35f), pen.X(u + size),
                                pen.Y(v + size), base.Shade(-0.35f)),
                 1.2f);
    };
    // The cracks are added on top: three strokes from stage 1 and four more at stage 2.
    if (stage <= 2) {
        solid(1.5f, 1.5f, 29);
        canvas.Fill(pen.RoundRect(4, 3.5f, 24, 4, 2), Rgba{1, 1, 1, 0.35f});
        DrawSymbol(canvas, pen, colour, 16, 16.5f, 6.5f, base.Shade(0.6f));
        if (stage >= 1)
            for (auto [u0, v0, u1, v1] :
                 {std::array{9.0f, 2.0f, 14.0f, 12.0f}, std::array{14.0f, 12.0f, 11.0f, 20.0f},
                  std::array{24.0f, 29.0f, 20.0f, 20.0f}})
                canvas.Fill(pen.Capsule(u0, v0, u1, v1, 0.7f), kInk);
        if (stage == 2)
            for (auto [u0, v0, u1, v1] :
                 {std::array{2.0f, 18.0f, 11.0f, 20.0f}, std::array{20.0f, 20.0f, 30.0f, 13.0f},
                  std::array{20.0f, 20.0f, 22.0f, 8.0f}, std::array{22.0f, 8.0f, 27.0f, 2.0f}})
                canvas.Fill(pen.Capsule(u0, v0, u1, v1, 0.7f), kInk);
        return;
    }
    // Falling apart: four chunks drifting outwards, then crumbs.
    const float spread = stage == 3 ? 2.0f : 5.0f;
    const float size = stage == 3 ? 12.0f : 6.5f;
    for (auto [su, sv] : {std::array{-1.0f, -1.0f}, std::array{1.0f, -1.0f},
                          std::array{-1.0f, 1.0f}, std::array{1.0f, 1.0f}})
        solid(16 + su * (size / 2 + spread) - size / 2, 16 + sv * (size / 2 + spread) - size / 2,
              size);
    // Later stages get fainter dust (alpha 0.4 instead of 0.6) drawn 1.6 times larger.
    const Rgba dust = Rgba::Hex(0xD9D2C3, stage == 3 ? 0.6f : 0.4f);
    for (auto [u, v, r] : {std::array{16.0f, 16.0f, 3.0f}, std::array{6.0f, 16.0f, 2.0f},
                           std::array{26.0f, 16.0f, 2.0f}, std::array{16.0f, 27.0f, 2.5f}})
        canvas.Fill(pen.Circle(u, v, r * (stage == 3 ? 1.0f : 1.6f)), dust);
}

// exit false draws the flat pad; exit true draws the raised beacon. Both show the colour's symbol.
void Transporter(Canvas& canvas, const Pen& pen, int colour, bool exit) {
    const Rgba base = KindColour(colour);
    if (!exit) {
        // A floor pad of rings in the colour, drawing the creature in.
        Outlined(canvas, pen, pen.Circle(16, 16, 14), Solid(kPadDark));
        // The ring radii are 11.5, 8 and 4.5, and each ring inward is shaded 0.3 lighter.
        for (int ring = 0; ring < 3; ++ring)
            canvas.Fill(Outline(pen.Circle(16, 16, 11.5f - 3.5f * ring), pen.Line(1.6f)),
                        base.Shade(0.3f * ring).WithAlpha(0.95f));
        DrawSymbol(canvas, pen, colour, 16, 16, 2.8f, kWhite);
        return;
    }
    // The exit is a raised beacon: solid to walk into, with outward ticks.
    Outlined(canvas, pen, pen.Circle(16, 16, 14.5f),
             RadialGradient(pen.X(12), pen.Y(11), pen.L(18), Rgba::Hex(0xE3E8F0), kSteel));
    // One tick polygon is repeated with turn counts 0 to 3, one per side.
    for (int t = 0; t < 4; ++t)
        canvas.Fill(pen.Polygon({16, 1.5f, 19, 5.5f, 13, 5.5f}, t), base.Shade(-0.2f));
    Outlined(canvas, pen, pen.Circle(16, 16, 8.5f),
             RadialGradient(pen.X(14), pen.Y(13), pen.L(10), base.Shade(0.5f), base.Shade(-0.2f)));
    DrawSymbol(canvas, pen, colour, 16, 16, 3.6f, kWhite);
}

// The frame drives size, spin, fade and the spread of four orbiting stars.
void Sparkle(Canvas& canvas, const Pen& pen, int frame) {
    static constexpr float kSize[] = {4, 8, 11, 13, 12, 10, 7, 4};
    // frame & 7 keeps the table index in 0 to 7 for any frame.
    const float s = kSize[frame & 7];
    // Frames 0 to 3 are fully opaque; after that opacity falls by 0.18 per frame, for example 0.82
    // at frame 4 and 0.28 at frame 7.
    const float fade = frame < 4 ? 1.0f : 1.0f - 0.18f * float(frame - 3);
    canvas.Fill(pen.Circle(16, 16, s * 0.8f), Rgba::Hex(0xFFF3A0, 0.35f * fade));
    canvas.Fill(pen.Polygon(StarPoints(16, 16, s, s * 0.28f, 4, 0.25f * float(frame))),
                Rgba::Hex(0xFFFFFF, fade));
    for (int i = 0; i < 4; ++i) {
        const float angle = 0.8f * float(frame) + 1.5708f * float(i) + 0.785f;
        // The orbit widens with the frame, from 5 at frame 0 to 15.5 at frame 7, close to the cel
        // edge.
        const float r = 5.0f + 1.5f * float(frame);
        canvas.Fill(pen.Polygon(StarPoints(16 + r * std::cos(angle), 16 + r * std::sin(angle), 2.6f,
                                           0.8f, 4)),
                    Rgba::Hex(0xFFE46B, fade));
    }
}

// Number 0 draws a grey dome with two green strokes; any other number draws a red button labelled
// with that number.
void Switch(Canvas& canvas, const Pen& pen, int number) {
    Outlined(canvas, pen, pen.RoundRect(2.5f, 2.5f, 27, 27, 6),
             Vertical(pen, 2, Rgba::Hex(0xC9D1DE), 30, Rgba::Hex(0x6C7486)));
    if (number == 0) {
        Outlined(canvas, pen, pen.Ellipse(16, 17, 9, 7), Solid(Rgba::Hex(0x5A606E)));
        canvas.Fill(pen.Capsule(11.5f, 17, 14.5f, 20, 1.3f), Rgba::Hex(0x6BE06B));
        canvas.Fill(pen.Capsule(14.5f, 20, 21, 13, 1.3f), Rgba::Hex(0x6BE06B));
        return;
    }
    // The dark ellipse is drawn below and beneath the button, so it shows as a shadow.
    canvas.Fill(pen.Ellipse(16, 19, 10, 7), Rgba{0, 0, 0, 0.35f});
    Outlined(
        canvas, pen, pen.Circle(16, 15, 9.5f),
        RadialGradient(pen.X(13), pen.Y(11), pen.L(12), Rgba::Hex(0xFF8A7A), Rgba::Hex(0xC0201B)));
    Label(canvas, pen, std::to_string(number), 16, 20, 13, kWhite);
}

// The first fill covers the whole cel opaquely, so nothing behind the tile shows through.
void Opening(Canvas& canvas, const Pen& pen, int part) {
    // An opaque passage cut through the wall; parts 0-1 run left-right, 2-3 up-down.
    const bool vertical = part >= 2;
    canvas.Fill(
        pen.RoundRect(0, 0, 32, 32, 0),
        RadialGradient(pen.X(16), pen.Y(16), pen.L(22), Rgba::Hex(0x6B6585), Rgba::Hex(0x48435E)));
    for (int i = 0; i < 4; ++i) {
        const float along = 4.0f + 8.0f * float(i);
        const Shape plate = vertical ? pen.RoundRect(7, along - 3, 18, 6, 1.5f)
                                     : pen.RoundRect(along - 3, 7, 6, 18, 1.5f);
        canvas.Fill(plate, Rgba{1, 1, 1, 0.08f});
    }
    const Rgba rim = Rgba::Hex(0x2A2540);
    // The rim bands run from -1 to 33, past the cel, so the outline's short ends fall off-canvas
    // and neighbouring cels continue the band.
    for (float edge : {0.0f, 27.0f}) {
        const Shape band =
            vertical ? pen.RoundRect(edge, -1, 5, 34, 0) : pen.RoundRect(-1, edge, 34, 5, 0);
        canvas.FillOutlined(band, rim, kInk, pen.Line(1.0f));
    }
    // Broken stones along the rims show the wall was blown open.
    for (float along : {6.0f, 17.0f, 26.0f}) {
        // Odd parts shift the stones by 3, so the two parts of each direction do not repeat
        // exactly.
        const float off = part % 2 ? 3.0f : 0.0f;
        const std::array<float, 2> a =
            vertical ? std::array{5.5f, along + off} : std::array{along + off, 5.5f};
        const std::array<float, 2> b =
            vertical ? std::array{26.5f, along - off + 2} : std::array{along - off + 2, 26.5f};
        canvas.FillOutlined(pen.Circle(a[0], a[1], 1.8f), rim.Shade(0.25f), kInk, pen.Line(0.6f));
        canvas.FillOutlined(pen.Circle(b[0], b[1], 1.8f), rim.Shade(0.25f), kInk, pen.Line(0.6f));
    }
}

// The colour appears three times: as the ring, the band and the symbol.
void Converter(Canvas& canvas, const Pen& pen, int colour) {
    const Rgba base = KindColour(colour);
    Outlined(canvas, pen, pen.Circle(16, 18, 13), Solid(kPadDark));
    canvas.Fill(Outline(pen.Circle(16, 18, 11), pen.Line(1.5f)), base);
    Outlined(
        canvas, pen, pen.Ellipse(16, 14.5f, 8.5f, 11),
        RadialGradient(pen.X(13), pen.Y(9), pen.L(14), Rgba::Hex(0xFFFFFF), Rgba::Hex(0xE6DCCB)));
    canvas.Fill(pen.RoundRect(8, 15, 16, 4, 1), base);
    DrawSymbol(canvas, pen, colour, 16, 9.5f, 2.8f, base);
}

// The shell is drawn on its own canvas first, so the whole picture can be faded at once.
void UsedConverter(Canvas& canvas, const Pen& pen, int stage) {
    const int cel = int(std::lround(pen.L(32)));
    Canvas shell(cel, cel);
    const Pen local{0, 0, pen.scale};
    // Shapes go through the local pen at the shell's own origin, and the shell is pasted at the
    // real pen position afterwards.
    Outlined(shell, local, local.Circle(16, 18, 13), Solid(kPadDark));
    const Rgba eggshell = Rgba::Hex(0xEDE4D3);
    Outlined(shell, local, local.Polygon({8,  16, 11, 12, 13.5f, 15, 16, 11, 18.5f, 15,
                                          21, 12, 24, 16, 23,    22, 16, 26, 9,     22}),
             Solid(eggshell));
    Outlined(shell, local, local.Polygon({6, 8, 10, 3, 15, 4, 14, 8, 11, 7, 9, 10}),
             Solid(eggshell));
    // Opacity falls with the stage: stage 0 is 1, and stage 7 is 1 - 7 / 8.5, about 0.18.
    canvas.Draw(shell, int(std::lround(pen.x)), int(std::lround(pen.y)),
                1.0f - float(stage) / 8.5f);
}

// Four outlined circles grow about the cel centre while they fade.
void Puff(Canvas& canvas, const Pen& pen, int frame) {
    // Over frames 0 to 5 the growth goes from 0.6 to 1.3 and the alpha from 1 to about 0.23.
    const float grow = 0.6f + 0.14f * float(frame);
    const float alpha = 1.0f - float(frame) / 6.5f;
    for (auto [u, v, r] : {std::array{11.0f, 18.0f, 6.0f}, std::array{21.0f, 18.0f, 6.0f},
                           std::array{16.0f, 12.0f, 7.0f}, std::array{16.0f, 20.0f, 6.0f}})
        canvas.FillOutlined(pen.Circle(16 + (u - 16) * grow, 16 + (v - 16) * grow, r * grow),
                            Rgba::Hex(0xF4F1FA, alpha), Rgba::Hex(0xA79FC0, alpha), pen.Line(1.0f));
}

void Clock(Canvas& canvas, const Pen& pen) {
    const Rgba gold = Rgba::Hex(0xF6C343);
    // The legs are drawn first, so the red body drawn later covers their upper ends.
    canvas.Fill(pen.Capsule(9, 26, 7, 30, 1.4f), kInk);
    canvas.Fill(pen.Capsule(23, 26, 25, 30, 1.4f), kInk);
    Outlined(canvas, pen, pen.Circle(8, 7, 4.5f), Solid(gold));
    Outlined(canvas, pen, pen.Circle(24, 7, 4.5f), Solid(gold));
    Outlined(canvas, pen, pen.Circle(16, 17.5f, 12), Solid(Rgba::Hex(0xE0352B)), 1.2f);
    Outlined(canvas, pen, pen.Circle(16, 17.5f, 8.8f), Solid(Rgba::Hex(0xFFFDF2)), 0.8f);
    for (int t = 0; t < 4; ++t)
        canvas.Fill(pen.Polygon({15.3f, 9.5f, 16.7f, 9.5f, 16.7f, 11.5f, 15.3f, 11.5f}, t), kInk);
    canvas.Fill(pen.Capsule(16, 17.5f, 16, 11.5f, 0.9f), kInk);
    canvas.Fill(pen.Capsule(16, 17.5f, 20.5f, 17.5f, 0.9f), kInk);
    canvas.Fill(pen.Circle(16, 17.5f, 1.3f), Rgba::Hex(0xE0352B));
}

// Both cels are halves of one 64-wide picture: towers at u 3 and 55 and a striped platform across
// the full width.
void HomeTop(Canvas& canvas, const Pen& pen, bool right) {
    HalfOfWide(canvas, pen, right, [](Canvas& wide, const Pen& p) {
        // Two gantry towers either side of the pad the rocket stands on.
        for (float u : {3.0f, 55.0f}) {
            Outlined(wide, p, p.RoundRect(u, 2, 6, 28, 1), Solid(Rgba::Hex(0xD8483C)));
            for (float v = 6; v < 28; v += 6)
                wide.Fill(p.Capsule(u + 0.5f, v, u + 5.5f, v + 4, 0.6f), kInk);
        }
        Outlined(wide, p, p.RoundRect(1, 25, 62, 7, 2), Solid(Rgba::Hex(0xFFD23F)));
        for (float u = 4; u < 60; u += 8)
            wide.Fill(p.Polygon({u, 31, u + 4, 26, u + 7, 26, u + 3, 31}), Rgba{0, 0, 0, 0.6f});
    });
}

// phase selects which lamps in the chase are lit and how strongly the windows glow.
void HomeBottom(Canvas& canvas, const Pen& pen, bool right, int phase) {
    HalfOfWide(canvas, pen, right, [phase](Canvas& wide, const Pen& p) {
        // The base: a round-roofed house with a door and a chase of lights.
        Outlined(wide, p, p.RoundRect(2, 0, 60, 31, 8),
                 LinearGradient(0, p.Y(0), Rgba::Hex(0xB7F0FF), 0, p.Y(31), Rgba::Hex(0x4FA7C9)),
                 1.3f);
        Outlined(wide, p, p.RoundRect(24, 10, 16, 21, 7), Solid(Rgba::Hex(0x7A4A2A)));
        wide.Fill(p.Circle(36, 21, 1.3f), Rgba::Hex(0xFFD23F));
        // The seven lamps sit at 6, 14.6, 23.2, 31.8, 40.4, 49 and 57.6.
        for (int i = 0; i < 7; ++i) {
            const float u = 6.0f + 8.6f * float(i);
            // The lamps at i 2, 3 and 4 would sit over the door, which spans 24 to 40, so they are
            // skipped.
            if (u > 21 && u < 43) continue;
            // Two lamps four apart are lit for each phase. Sometimes one is skipped: phase 0
            // lights i 0 and i 3, but only i 0 is drawn. Phase 2 lights i 5.
            const bool lit = i == phase || (i + 4) % 7 == phase;
            const Rgba lamp = lit ? Rgba::Hex(0xFFF36B) : Rgba::Hex(0x35607A);
            if (lit) wide.Fill(p.Circle(u, 5, 4), Rgba::Hex(0xFFF36B, 0.4f));
            wide.FillOutlined(p.Circle(u, 5, 2.2f), lamp, kInk, p.Line(0.7f));
        }
        for (float u : {10.0f, 50.0f})
            wide.FillOutlined(p.RoundRect(u - 5, 13, 10, 9, 2), Rgba::Hex(0xFFF6C8), kInk,
                              p.Line(1.0f));
        // The window glow steps through 0.15, 0.25 and 0.35 as phase modulo 3 repeats.
        const float glow = 0.15f + 0.1f * float(phase % 3);
        for (float u : {10.0f, 50.0f})
            wide.Fill(p.RoundRect(u - 4, 14, 8, 7, 1.5f), Rgba::Hex(0xFFB23F, glow));
    });
}

// Four corner brackets 8 units long. bright sits nearer the cel edge and is white; otherwise it is
// yellow.
void Cursor(Canvas& canvas, const Pen& pen, bool bright) {
    const float in = bright ? 1.5f : 3.5f;
    const Rgba colour = bright ? Rgba::Hex(0xFFFFFF) : Rgba::Hex(0xFFD23F);
    // Pass 0 draws radius-2 ink strokes and pass 1 draws radius-1 colour over them, so the colour
    // keeps a dark edge.
    for (int pass = 0; pass < 2; ++pass) {
        const float r = pass == 0 ? 2.0f : 1.0f;
        const Rgba c = pass == 0 ? kInk : colour;
        for (auto [u, v, du, dv] :
             {std::array{in, in, 1.0f, 1.0f}, std::array{32 - in, in, -1.0f, 1.0f},
              std::array{in, 32 - in, 1.0f, -1.0f}, std::array{32 - in, 32 - in, -1.0f, -1.0f}}) {
            canvas.Fill(pen.Capsule(u, v, u + 8 * du, v, r), c);
            canvas.Fill(pen.Capsule(u, v, u, v + 8 * dv, r), c);
        }
    }
}

// A steel bezel around a green lens with a halo when on, or a dark red lens when off. The
// highlight is brighter when on.
void Lamp(Canvas& canvas, const Pen& pen, bool on) {
    Outlined(canvas, pen, pen.Circle(16, 16, 12),
             Vertical(pen, 4, Rgba::Hex(0xE3E8F0), 28, Rgba::Hex(0x5C6476)));
    if (on) {
        canvas.Fill(pen.Circle(16, 16, 11), Rgba::Hex(0x7CFF7C, 0.35f));
        Outlined(canvas, pen, pen.Circle(16, 16, 8),
                 RadialGradient(pen.X(14), pen.Y(13), pen.L(9), Rgba::Hex(0xEFFFE8),
                                Rgba::Hex(0x22C23A)));
    } else {
        Outlined(canvas, pen, pen.Circle(16, 16, 8),
                 RadialGradient(pen.X(14), pen.Y(13), pen.L(9), Rgba::Hex(0x8A4A4A),
                                Rgba::Hex(0x3A1C22)));
    }
    canvas.Fill(pen.Ellipse(13.5f, 12.5f, 3, 2), Rgba{1, 1, 1, on ? 0.8f : 0.35f});
}

// The tile takes KindColour of the same number as its digit, and the label shows that digit.
void Digit(Canvas& canvas, const Pen& pen, int digit) {
    const Rgba base = KindColour(digit);
    Outlined(canvas, pen, pen.RoundRect(1.5f, 1.5f, 29, 29, 7),
             Vertical(pen, 1, base.Shade(0.35f), 31, base.Shade(-0.3f)), 1.2f);
    canvas.Fill(pen.RoundRect(5, 3.5f, 22, 6, 3), Rgba{1, 1, 1, 0.3f});
    Label(canvas, pen, std::to_string(digit), 16, 24, 21, kWhite);
}

// Three nested polygons hang from the top edge. Each inner layer is narrower and shorter. flicker
// lengthens the tip to 31 and swings the sway the other way.
void Flame(Canvas& canvas, const Pen& pen, int flicker) {
    const float tip = flicker ? 31.0f : 27.0f;
    const float sway = flicker ? 1.5f : -1.0f;
    canvas.Fill(pen.Polygon({4, 0, 28, 0, 25, 9, 16 + sway, tip, 7, 9}),
                Rgba::Hex(0xFF7A1A, 0.95f));
    canvas.Fill(pen.Polygon({8, 0, 24, 0, 21, 8, 16 - sway, tip - 7, 11, 8}), Rgba::Hex(0xFFD84A));
    canvas.Fill(pen.Polygon({12, 0, 20, 0, 18, 6, 16, tip - 15, 14, 6}), Rgba::Hex(0xFFFFF0));
}

} // namespace assetgen::tiles
