/*
 * Draws the overlay pictures on canvases sized to where the game places them. The oval, ring and
 * button highlight share GlowingEdge, which lays halo bands, an ink band, the bright band and an
 * inner highlight around one shape; the ring adds four turned ticks. The rocket is painted back to
 * front, and its window shows a Zubbo drawn into a scratch canvas and cropped. The banners stack
 * four 128-pixel cels in one canvas, cel i starting at y 128 i.
 */
#include "picture/Overlays.h"

#include "picture/Art.h"
#include "picture/Text.h"

#include <array>
#include <string>

namespace assetgen {
namespace {

const Rgba kGlow = Rgba::Hex(0xFFE14D);

// A soft halo and a bright band along the edge of `shape`.
void GlowingEdge(Canvas& canvas, const Shape& shape, float band) {
    // Four halo passes run from widest (band + 12) to narrowest (band + 3), each at 0.09 alpha,
    // laid over one another so the glow builds up nearest the edge. With band 4 the widths are 16,
    // 13, 10 and 7.
    for (int i = 4; i >= 1; --i)
        canvas.Fill(Outline(shape, band + 3.0f * float(i)), kGlow.WithAlpha(0.09f));
    canvas.Fill(Outline(shape, band + 3.0f), kInk);
    canvas.Fill(Outline(shape, band), kGlow);
    canvas.Fill(Outline(Grow(shape, -band / 4), band / 3), Rgba::Hex(0xFFFBE0));
}

} // namespace

Canvas MakeOval() {
    Canvas canvas(192, 122);
    // In canvas space the 128 x 44 button spans x 32 to 160 and y 39 to 83. Its corners fall
    // inside this ellipse, since (64/84)^2 + (22/38)^2 is about 0.92.
    GlowingEdge(canvas, Ellipse(96, 61, 84, 38), 4.0f);
    return canvas;
}

Canvas MakeRing() {
    Canvas canvas(96, 96);
    GlowingEdge(canvas, Circle(48, 48, 38), 5.0f);
    const Pen pen{16, 16, 2};
    // One tick per quarter turn. The unturned tick has its tip at pixel (48, 3) and its base at y
    // 12, across the ring's top at y 10. Each turn moves it 90 degrees clockwise, to the right,
    // the bottom and the left.
    for (int t = 0; t < 4; ++t)
        canvas.FillOutlined(pen.Polygon({16, -6.5f, 19, -2, 13, -2}, t), kGlow, kInk, 2.0f);
    return canvas;
}

Canvas MakeButtonHighlight() {
    Canvas canvas(192, 96);
    // In canvas space the 96 x 32 button lies at x 48 to 144 and y 32 to 64, so this rectangle
    // stands 6 pixels clear of it on every side.
    GlowingEdge(canvas, RoundRect(42, 26, 108, 44, 14), 4.0f);
    return canvas;
}

Canvas MakeRocket() {
    Canvas canvas(64, 112);
    const Rgba red = Rgba::Hex(0xE8473B);
    const Paint hull = LinearGradient(14, 0, Rgba::Hex(0xFFFFFF), 50, 0, Rgba::Hex(0xA9B3C6));
    // Fins behind the hull, the nozzle under it.
    canvas.FillOutlined(Polygon({16, 66, 3, 92, 3, 108, 18, 96}), red, kInk, 2.0f);
    canvas.FillOutlined(Polygon({48, 66, 61, 92, 61, 108, 46, 96}), red, kInk, 2.0f);
    canvas.FillOutlined(Polygon({21, 98, 43, 98, 47, 112, 17, 112}), Rgba::Hex(0x5C6476), kInk,
                        2.0f);
    const Shape body = Union(Ellipse(32, 58, 18, 42), RoundRect(14, 56, 36, 44, 8));
    canvas.FillOutlined(body, hull, kInk, 2.5f);
    canvas.Fill(Subtract(Ellipse(32, 58, 16.5f, 40.5f), RoundRect(0, 28, 64, 100, 0)),
                LinearGradient(14, 0, red.Shade(0.3f), 50, 0, red.Shade(-0.25f)));
    canvas.Fill(RoundRect(15, 80, 34, 6, 2), red);
    canvas.Fill(Outline(RoundRect(14, 79.5f, 36, 7, 2), 1.5f), kInk);
    // A round window with a Zubbo looking out.
    canvas.FillOutlined(Circle(32, 52, 12), Rgba::Hex(0x9FE8FA), kInk, 2.5f);
    // The Zubbo is drawn at 0.85 scale into a scratch canvas. Only the cropped piece is copied, at
    // (22, 44), inside the window that spans x 20 to 44 and y 40 to 64.
    Canvas pilot(64, 64);
    DrawZubbo(pilot, Pen{0, 0, 0.85f}, 1, 2, 0, Pose::Walk);
    const Canvas face = pilot.Crop(4, 4, 20, 16);
    canvas.Draw(face, 22, 44);
    canvas.Fill(Outline(Circle(32, 52, 11), 2.5f), Rgba::Hex(0xC9D1DE));
    canvas.Fill(Ellipse(26, 46, 3.5f, 2), Rgba{1, 1, 1, 0.7f});
    return canvas;
}

Canvas MakeBanners() {
    constexpr int kWidth = 448, kHeight = 128;
    struct Banner {
        const char* title;
        const char* subtitle;
        uint32_t colour;
    };
    const std::array<Banner, 4> banners{{
        {"GET READY!", "Steer every Zubbo home", 0x3B86F0},
        {"PLANET SAVED!", "Every Zubbo is home", 0x3FBF4A},
        {"TIME UP!", "The clock ran out", 0xF08A24},
        {"GAME OVER", "Try this planet again", 0xB0304A},
    }};
    Canvas canvas(kWidth, kHeight * 4);
    for (int i = 0; i < 4; ++i) {
        const float top = float(i * kHeight);
        const Rgba base = Rgba::Hex(banners[i].colour);
        // Ribbon tails folding behind the plate.
        for (float side : {-1.0f, 1.0f}) {
            // Each tail runs from x 6 to 60 on the left (442 to 388 on the right) over y 40 to
            // 112. Its fifth point, 18 pixels in from the outer edge at mid height, cuts the
            // notch.
            const float edge = side < 0 ? 6.0f : kWidth - 6.0f;
            const float inner = side < 0 ? 60.0f : kWidth - 60.0f;
            canvas.FillOutlined(Polygon({edge, top + 40, inner, top + 40, inner, top + 112, edge,
                                         top + 112, edge - side * 18, top + 76}),
                                base.Shade(-0.35f), kInk, 3.0f);
        }
        // The plate spans x 34 to 414 in the cel and is drawn after the tails, so it covers their
        // inner ends.
        const Shape plate = RoundRect(34, top + 14, kWidth - 68, 92, 22);
        canvas.Fill(Moved(plate, 4, 5), Rgba{0, 0, 0, 0.35f});
        canvas.FillOutlined(
            plate, LinearGradient(0, top + 14, base.Shade(0.4f), 0, top + 106, base.Shade(-0.3f)),
            kInk, 4.0f);
        canvas.Fill(RoundRect(48, top + 21, kWidth - 96, 18, 9), Rgba{1, 1, 1, 0.28f});
        TextStyle title;
        title.face = Face::SansBold;
        title.size = 46;
        title.paint =
            LinearGradient(0, top + 36, Rgba::Hex(0xFFFFFF), 0, top + 76, Rgba::Hex(0xFFF0A0));
        title.outline = kInk;
        title.outlineWidth = 4;
        title.shadow = Rgba{0, 0, 0, 0.45f};
        title.shadowOffset = 3;
        DrawText(canvas, banners[i].title, kWidth / 2.0f, top + 74,
                 FitWidth(banners[i].title, title, kWidth - 120), Align::Centre);
        TextStyle subtitle;
        subtitle.size = 18;
        subtitle.outline = kInk;
        subtitle.outlineWidth = 2.5f;
        DrawText(canvas, banners[i].subtitle, kWidth / 2.0f, top + 97, subtitle, Align::Centre);
    }
    return canvas;
}

} // namespace assetgen
