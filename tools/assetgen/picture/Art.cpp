/*
 * Draws the shared pieces of the game's pictures on a Canvas: creature cels and colour symbols
 * from Pen shapes in cel units, and button plates in pixels. DrawZubbo builds a creature in a
 * fixed back-to-front order: ground shadow, feet, raised arms, head marking, body fill and ink
 * outline, swinging hands, face, then pose effects. Later layers hide the roots of earlier ones.
 * The pose sets the body height and decides whether the walking direction is used; Slide and Float
 * always face down. KindColour supplies the body colour and its shades, and kinds outside 1 to 4
 * fall to the default branches of Body, HeadMarking, KindColour and DrawSymbol.
 */
#include "picture/Art.h"

#include "picture/Text.h"

#include <array>
#include <cmath>

namespace assetgen {
namespace {

constexpr float kOutline = 1.3f; // creature outline width in cel units

// The kind's body silhouette around a centre height of cy.
Shape Body(const Pen& pen, int kind, float cy) {
    // Kinds 1 to 4 each get their own silhouette so the colours also differ in shape; any other
    // kind gets the slightly larger default circle. All are centred on x 16, the middle of the
    // 32-unit cel, and follow cy, so the bob and float offsets lift the whole body.
    switch (kind) {
    case 1:
        return pen.Circle(16, cy, 10);
    case 2:
        return pen.RoundRect(5.5f, cy - 10, 21, 19.5f, 6);
    case 3:
        return pen.Ellipse(16, cy - 0.5f, 9, 11);
    case 4:
        return pen.Ellipse(16, cy + 0.5f, 11.5f, 9.5f);
    default:
        return pen.Circle(16, cy, 10.5f);
    }
}

// Fills the shape, then lays an ink stroke of `width` cel units, converted by pen.Line, just
// inside its edge through FillOutlined.
void Outlined(Canvas& canvas, const Pen& pen, const Shape& shape, Rgba fill, float width = 1.0f) {
    canvas.FillOutlined(shape, fill, kInk, pen.Line(width));
}

// What sits on top of the head: drawn before the body so the body hides its root.
void HeadMarking(Canvas& canvas, const Pen& pen, int kind, float cy, int dir) {
    const Rgba colour = KindColour(kind);
    // The antenna tip leans 2 units toward a side view (dir 3 left, 4 right) and stays upright for
    // the front and back.
    const float lean = dir == 3 ? -2.0f : dir == 4 ? 2.0f : 0.0f;
    switch (kind) {
    case 1: // antenna with a glowing bobble
        // The stalk runs from inside the body top up to the bobble and is drawn first, so the
        // bobble's outline covers its end.
        canvas.Fill(pen.Capsule(16, cy - 8, 16 + lean, cy - 14, 0.9f), kInk);
        Outlined(canvas, pen, pen.Circle(16 + lean, cy - 14.5f, 2.4f), Rgba::Hex(0xFFE066), 0.9f);
        break;
    case 2: // two round ears
        // Ears take the body colour shaded 20% toward black so they stand apart from the body in
        // front of them.
        Outlined(canvas, pen, pen.Circle(8.5f, cy - 9, 3.2f), colour.Shade(-0.2f));
        Outlined(canvas, pen, pen.Circle(23.5f, cy - 9, 3.2f), colour.Shade(-0.2f));
        break;
    case 3: { // a two-leaf sprout
        const Rgba leaf = Rgba::Hex(0x9BE35A);
        // Each leaf is a four-point polygon rooted at (16, cy - 10), inside the body top, and the
        // two leaves mirror each other about x 16.
        Outlined(canvas, pen, pen.Polygon({16, cy - 10, 11, cy - 13, 9, cy - 17, 14, cy - 15.5f}),
                 leaf, 0.9f);
        Outlined(canvas, pen, pen.Polygon({16, cy - 10, 21, cy - 13, 23, cy - 17, 18, cy - 15.5f}),
                 leaf, 0.9f);
        break;
    }
    case 4: { // a spiky crest
        const Rgba crest = Rgba::Hex(0xF08A24);
        // Three overlapping spikes, the middle one tallest, all rooted low enough for the body to
        // cover their bases.
        Outlined(canvas, pen, pen.Polygon({9.5f, cy - 5, 11, cy - 13, 14.5f, cy - 7}), crest, 0.9f);
        Outlined(canvas, pen, pen.Polygon({13, cy - 7, 16, cy - 15, 19, cy - 7}), crest, 0.9f);
        Outlined(canvas, pen, pen.Polygon({17.5f, cy - 7, 21, cy - 13, 22.5f, cy - 5}), crest,
                 0.9f);
        break;
    }
    default: { // horns
        const Rgba bone = Rgba::Hex(0xF1E6C8);
        // Horns mirror each other about x 16, with tips at x 5 and 27.
        Outlined(canvas, pen, pen.Polygon({8, cy - 5, 5, cy - 15, 12.5f, cy - 8.5f}), bone, 0.9f);
        Outlined(canvas, pen, pen.Polygon({24, cy - 5, 27, cy - 15, 19.5f, cy - 8.5f}), bone, 0.9f);
        break;
    }
    }
}

// Draws an outlined white eyeball, then a pupil moved by (lookX, lookY) toward the gaze, then a
// highlight 0.35 of the pupil's radius set up and left of the pupil centre.
void Eye(Canvas& canvas, const Pen& pen, float cx, float cy, float rx, float ry, float lookX,
         float lookY, float pupil) {
    Outlined(canvas, pen, pen.Ellipse(cx, cy, rx, ry), Rgba::Hex(0xFFFFFF), 0.7f);
    canvas.Fill(pen.Circle(cx + lookX, cy + lookY, pupil), kInk);
    canvas.Fill(pen.Circle(cx + lookX - 0.5f, cy + lookY - 0.6f, pupil * 0.35f),
                Rgba::Hex(0xFFFFFF));
}

// View 2 gets two eyes and a mouth; views 3 and 4 crowd both eyes toward the facing side with the
// far eye smaller; view 1, the back, gets neither. Surprised faces have smaller pupils and, facing
// down, a round open mouth instead of a flat one.
void DrawFace(Canvas& canvas, const Pen& pen, int kind, int dir, float cy, bool surprised) {
    const float pupil = surprised ? 1.2f : 1.6f;
    if (dir == 2) {
        Eye(canvas, pen, 12.5f, cy - 2, 3, 3.6f, 0, 1.0f, pupil);
        Eye(canvas, pen, 19.5f, cy - 2, 3, 3.6f, 0, 1.0f, pupil);
        if (surprised)
            canvas.Fill(pen.Ellipse(16, cy + 4.5f, 1.8f, 2.2f), kInk);
        else
            canvas.Fill(pen.Ellipse(16, cy + 4, 2.4f, 1.2f), kInk);
    } else if (dir == 3 || dir == 4) {
        // side is -1 for left and +1 for right; facing left puts the near eye at x 13.5 and the
        // far eye at 8.5, both looking left.
        const float side = dir == 3 ? -1.0f : 1.0f;
        Eye(canvas, pen, 16 + side * 2.5f, cy - 2, 2.6f, 3.4f, side * 1.2f, 0.3f, pupil);
        Eye(canvas, pen, 16 + side * 7.5f, cy - 2, 2.2f, 3.2f, side * 0.9f, 0.3f, pupil * 0.9f);
        canvas.Fill(pen.Ellipse(16 + side * 6, cy + 4, 1.8f, 1.0f), kInk);
    }
    if (kind == 5 && dir != 1) {
        // The Kzubbo's cross brows and fangs.
        const float shift = dir == 3 ? -3.0f : dir == 4 ? 3.0f : 0.0f;
        canvas.Fill(pen.Capsule(9.5f + shift, cy - 7.5f, 14.5f + shift, cy - 5.5f, 0.9f), kInk);
        canvas.Fill(pen.Capsule(22.5f + shift, cy - 7.5f, 17.5f + shift, cy - 5.5f, 0.9f), kInk);
        const Rgba fang = Rgba::Hex(0xFFFFFF);
        canvas.Fill(pen.Polygon({13.5f + shift, cy + 5, 15 + shift, cy + 5, 14.2f + shift, cy + 7}),
                    fang);
        canvas.Fill(pen.Polygon({17 + shift, cy + 5, 18.5f + shift, cy + 5, 17.8f + shift, cy + 7}),
                    fang);
    }
    if (kind == 4 && dir != 2) {
        // Yellow Zubbos are spotted on the back and sides.
        const Rgba spot = KindColour(4).Shade(-0.3f);
        // The side spot goes on the side away from the face: x 21 when facing left, x 11 for the
        // back and right views.
        canvas.Fill(pen.Circle(dir == 3 ? 21 : 11, cy + 3, 1.8f), spot);
        canvas.Fill(pen.Circle(16, cy + 5.5f, 1.4f), spot);
    }
}

} // namespace

// Kinds 1 to 4 have their own colour; every other value, 5 included, gets the default.
Rgba KindColour(int kind) {
    switch (kind) {
    case 1:
        return Rgba::Hex(0xE8473B);
    case 2:
        return Rgba::Hex(0x3B86F0);
    case 3:
        return Rgba::Hex(0x3FBF4A);
    case 4:
        return Rgba::Hex(0xF5CC1F);
    default:
        return Rgba::Hex(0x9A4FD6);
    }
}

// The body centre cy is 17 at rest, 16 on odd walking frames and 15.5 when floating; every part is
// placed relative to it except the feet and shadow.
void DrawZubbo(Canvas& canvas, const Pen& pen, int kind, int dir, int frame, Pose pose) {
    const Rgba colour = KindColour(kind);
    const bool walking = pose == Pose::Walk;
    const float bob = walking && frame % 2 == 1 ? -1.0f : 0.0f;
    const float cy = 17 + bob + (pose == Pose::Float ? -1.5f : 0.0f);
    // Slide and Float always draw the front view, whatever dir says.
    const int view = walking ? dir : 2;

    // The ground shadow stays at a fixed height, so the body visibly rises above it when bobbing
    // or floating.
    canvas.Fill(pen.Ellipse(16, 29.5f, 9, 2.2f), Rgba{0, 0, 0, 0.28f});
    const Rgba footColour = colour.Shade(-0.4f);
    if (view == 3 || view == 4) {
        // The side view steps on the frame's low two bits: frame 0 puts the first foot at x 12.5
        // and the second at 19.5, frame 2 swaps them, and frames 1 and 3 bring both to 16 with the
        // second foot raised 1.5 units.
        const float stride = std::array{3.5f, 0.0f, -3.5f, 0.0f}[frame & 3];
        const float lift = frame % 2 ? -1.5f : 0.0f;
        Outlined(canvas, pen, pen.Ellipse(16 - stride, 27.5f, 3.6f, 2.2f), footColour, 0.8f);
        Outlined(canvas, pen, pen.Ellipse(16 + stride, 27.5f + lift, 3.6f, 2.2f), footColour, 0.8f);
    } else {
        // Front and back views alternate feet: frame 1 raises the left foot by 2, frame 3 the
        // right, and frames 0 and 2 keep both down.
        const float liftLeft = walking && frame == 1 ? -2.0f : 0.0f;
        const float liftRight = walking && frame == 3 ? -2.0f : 0.0f;
        // Sliding spreads the feet 2.5 units outward, to x 9 and 23.
        const float splay = pose == Pose::Slide ? 2.5f : 0.0f;
        Outlined(canvas, pen, pen.Ellipse(11.5f - splay, 27.5f + liftLeft, 3.4f, 2.2f), footColour,
                 0.8f);
        Outlined(canvas, pen, pen.Ellipse(20.5f + splay, 27.5f + liftRight, 3.4f, 2.2f), footColour,
                 0.8f);
    }
    if (!walking) {
        // Arms thrown up: whee down the chute, or floating up the tube.
        canvas.Fill(pen.Capsule(8, cy, 4, cy - 9, 2.2f), kInk);
        canvas.Fill(pen.Capsule(24, cy, 28, cy - 9, 2.2f), kInk);
        canvas.Fill(pen.Capsule(8, cy, 4, cy - 9, 1.3f), colour.Shade(-0.15f));
        canvas.Fill(pen.Capsule(24, cy, 28, cy - 9, 1.3f), colour.Shade(-0.15f));
    }

    HeadMarking(canvas, pen, kind, cy, view);
    const Shape body = Body(pen, kind, cy);
    // The gradient centre and reach go through pen.X, pen.Y and pen.L because a Paint is sampled
    // at canvas pixel positions; centring it at (12, cy - 5) lightens the body toward the
    // top-left.
    canvas.Fill(body, RadialGradient(pen.X(12), pen.Y(cy - 5), pen.L(16), colour.Shade(0.35f),
                                     colour.Shade(-0.2f)));
    // Only the front view gets the lighter belly patch.
    if (view == 2) canvas.Fill(pen.Ellipse(16, cy + 4, 6.5f, 4.5f), colour.Shade(0.45f));
    // Growing by minus half the width and then outlining puts the whole ink stroke inside the body
    // edge, as FillOutlined does, so the stroke also covers the edge of the belly patch.
    canvas.Fill(Outline(Grow(body, -pen.L(kOutline) / 2), pen.Line(kOutline)), kInk);
    if (walking && (view == 1 || view == 2)) {
        // Hands swing in opposite directions: at frame 1 the left rises 1 unit and the right drops
        // 1, and frame 3 reverses this.
        const float swing = frame == 1 ? -1.0f : frame == 3 ? 1.0f : 0.0f;
        Outlined(canvas, pen, pen.Circle(5.5f, cy + 3 + swing, 2.2f), colour.Shade(-0.1f), 0.8f);
        Outlined(canvas, pen, pen.Circle(26.5f, cy + 3 - swing, 2.2f), colour.Shade(-0.1f), 0.8f);
    }
    // Every non-walking pose shows the surprised face.
    DrawFace(canvas, pen, kind, view, cy, !walking);
    if (pose == Pose::Slide) {
        // Three short white streaks along the cel's top edge, at x 6, 16 and 26.
        for (float x : {6.0f, 16.0f, 26.0f})
            canvas.Fill(pen.Capsule(x, 0.5f, x, 3.0f, 0.6f), Rgba{1, 1, 1, 0.8f});
    } else if (pose == Pose::Float) {
        // Three ring-shaped bubbles of different sizes beside the body.
        for (auto [bx, by, br] : {std::array{4.0f, 22.0f, 1.6f}, std::array{27.0f, 18.0f, 1.3f},
                                  std::array{25.0f, 26.0f, 1.0f}})
            canvas.Fill(Outline(pen.Circle(bx, by, br), pen.Line(0.6f)), Rgba{1, 1, 1, 0.9f});
    }
}

// Starts from a circle, which kind 1 and every kind without its own case keep, then swaps in the
// kind's shape; all shapes get the same 0.9-unit ink edge.
void DrawSymbol(Canvas& canvas, const Pen& pen, int kind, float cx, float cy, float r, Rgba fill) {
    Shape shape = pen.Circle(cx, cy, r);
    switch (kind) {
    case 2:
        // A square of side 1.7r: r 10 gives 17 units with corners rounded by 2.5.
        shape = pen.RoundRect(cx - r * 0.85f, cy - r * 0.85f, r * 1.7f, r * 1.7f, r * 0.25f);
        break;
    case 3: {
        std::vector<float> leaf;
        // Samples 16 points round the outline, scaling the sideways reach by |sin(t/2)|; t 0 and
        // pi land on the centre line at (cx, cy - r) and (cx, cy + r), so the leaf is pointed at
        // both ends and widest below its centre.
        for (int i = 0; i < 16; ++i) {
            const float t = float(i) / 16.0f * 6.2831853f;
            leaf.push_back(cx + r * 0.62f * std::sin(t) * std::fabs(std::sin(t * 0.5f)) * 1.6f);
            leaf.push_back(cy - r * std::cos(t));
        }
        shape = pen.Polygon(leaf);
        break;
    }
    case 4:
        shape = pen.Polygon(StarPoints(cx, cy + r * 0.1f, r * 1.1f, r * 0.48f, 5));
        break;
    default:
        break;
    }
    canvas.FillOutlined(shape, fill, kInk, pen.Line(0.9f));
}

void DrawButtonPlate(Canvas& canvas, float x, float y, float w, float h, const std::string& label,
                     float textSize, Rgba base) {
    // The drop shadow is offset 3 right and 4 down at 35% black; the corner radius h / 2.5 is 17.6
    // px for a 44-px plate.
    canvas.Fill(RoundRect(x + 3, y + 4, w, h, h / 2.5f), Rgba{0, 0, 0, 0.35f});
    // A vertical gradient from 35% lighter at the top edge to 25% darker at the bottom, with a
    // 3-px ink border.
    canvas.FillOutlined(RoundRect(x, y, w, h, h / 2.5f),
                        LinearGradient(0, y, base.Shade(0.35f), 0, y + h, base.Shade(-0.25f)), kInk,
                        3.0f);
    // The gloss strip is inset 7 px from each side and 5 from the top, and covers 30% of the
    // height.
    canvas.Fill(RoundRect(x + 7, y + 5, w - 14, h * 0.3f, h * 0.15f), Rgba{1, 1, 1, 0.25f});
    TextStyle style;
    style.size = textSize;
    style.outline = kInk;
    style.outlineWidth = 2.5f;
    // The baseline drops 0.36 of the text size below the plate's middle, which is 7.2 px for size
    // 20.
    DrawText(canvas, label, x + w / 2, y + h / 2 + textSize * 0.36f, style, Align::Centre);
}

} // namespace assetgen
