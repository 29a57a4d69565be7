/*
 * Paints the status panel as one kPanelWidth x kScreenHeight canvas, each part drawn over the
 * last: backdrop, logo, countdown frame, tool row, buttons, then a row of Zubbos along the bottom.
 * Positions are written in board coordinates and turned into canvas x by Local, so they read the
 * same as the places where the game draws text and tests clicks. The k constants hold those shared
 * board positions for the tool row and buttons.
 */
#include "picture/Panel.h"

#include "picture/Art.h"
#include "picture/Planets.h"
#include "picture/Text.h"
#include "picture/Tiles.h"

#include <array>

namespace assetgen {
namespace {

// Board x to panel x.
constexpr float Local(float boardX) {
    // For example, the buttons' left edge at board x 846 becomes panel x 112.
    return boardX - kPanelLeft;
}

// The grid's 24 columns of 32 pixels end here.
constexpr float kGridRight = 768;
// These must match the board positions the game uses for the tool row and buttons, or the art and
// the clickable areas drift apart.
constexpr float kToolTop = 368;
constexpr float kToolLeft = 816;
constexpr float kButtonLeft = 846;
constexpr float kButtonWidth = 96;
constexpr float kButtonHeight = 32;
constexpr float kIconLeft = 906;
constexpr std::array<float, 4> kButtonTops = {448, 512, 576, 640};

TextStyle LabelStyle(float size) {
    TextStyle style;
    style.size = size;
    style.outline = kInk;
    style.outlineWidth = 2.0f;
    return style;
}

void Backdrop(Canvas& canvas) {
    // Left of the grid's right end the panel is clear, so the last column, the home and
    // the rocket standing there show whole.
    const float edge = Local(kGridRight);
    // Panel x 0 to 34 (board 734 to 768) is left unpainted. gridPart is used only to cut the
    // stripes out of that strip.
    const Shape gridPart = RoundRect(0, 0, edge, kScreenHeight, 0);
    canvas.Fill(RoundRect(edge, 0, kPanelWidth - edge, kScreenHeight, 0),
                LinearGradient(0, 0, Rgba::Hex(0x3A2F6B), 0, kScreenHeight, Rgba::Hex(0x1C1638)));
    // Faint diagonal stripes give the metal some texture.
    for (float d = -kScreenHeight; d < kPanelWidth; d += 28)
        canvas.Fill(Subtract(Polygon({d, 0, d + 10, 0, d + 10 + kScreenHeight, float(kScreenHeight),
                                      d + kScreenHeight, float(kScreenHeight)}),
                             gridPart),
                    Rgba{1, 1, 1, 0.025f});
    // The riveted left edge, against the grid.
    canvas.Fill(RoundRect(edge, 0, 16, kScreenHeight, 0),
                LinearGradient(edge, 0, Rgba::Hex(0x6E63A8), edge + 16, 0, Rgba::Hex(0x3A2F6B)));
    canvas.Fill(RoundRect(edge, 0, 3, kScreenHeight, 0), kInk);
    canvas.Fill(RoundRect(edge + 16, 0, 3, kScreenHeight, 0), kInk);
    // Rivets sit at y 24, 72, 120 and so on, one every 48 pixels, centred in the 16-pixel edge
    // strip.
    for (float y = 24; y < kScreenHeight; y += 48)
        canvas.FillOutlined(Circle(edge + 9, y, 3), Rgba::Hex(0xC9C1F0), kInk, 1.2f);
}

void Section(Canvas& canvas, float top, float height) {
    // Every section box spans board x 800 to 990; only its top and height vary.
    const Shape box = RoundRect(Local(800), top, 190, height, 14);
    canvas.FillOutlined(box, Rgba::Hex(0x15102C, 0.75f), Rgba::Hex(0x8A7FD0), 2.0f);
}

void Logo(Canvas& canvas) {
    TextStyle title;
    title.size = 34;
    title.paint = LinearGradient(0, 40, Rgba::Hex(0xFFF3A0), 0, 80, Rgba::Hex(0xFF9A3C));
    title.outline = kInk;
    title.outlineWidth = 3.5f;
    title.shadow = Rgba{0, 0, 0, 0.5f};
    title.shadowOffset = 3;
    // Centred at board x 890, near the middle of the section boxes.
    DrawText(canvas, "ZUBBOS 3", Local(890), 66, title, Align::Centre);
    TextStyle sub = LabelStyle(15);
    sub.paint = Solid(Rgba::Hex(0x9FE8FA));
    DrawText(canvas, "Quorvian Planets", Local(890), 90, sub, Align::Centre);
    // Four Zubbos of kinds 1 to 4, spaced 40 pixels apart from board x 796.
    for (int kind = 1; kind <= 4; ++kind)
        DrawZubbo(canvas, Pen{Local(796) + 40.0f * float(kind - 1), 112, 1.25f}, kind, 2, kind % 2,
                  Pose::Walk);
    DrawText(canvas, "Bring them home!", Local(896), 178, LabelStyle(15), Align::Centre);
}

void CountdownFrame(Canvas& canvas) {
    Section(canvas, 196, 104);
    DrawText(canvas, "TIME LEFT", Local(896), 222, LabelStyle(16), Align::Centre);
    // The window spans board x 850 to 942 and y 232 to 288, so the game's countdown baseline at
    // (870, 274) falls inside it.
    const Shape window = RoundRect(Local(850), 232, 92, 56, 10);
    canvas.FillOutlined(window,
                        LinearGradient(0, 232, Rgba::Hex(0x0B0820), 0, 288, Rgba::Hex(0x2A2150)),
                        kInk, 3.0f);
    // An inner line set 3 pixels in from the window edge.
    canvas.Fill(Outline(Grow(window, -3), 1.5f), Rgba::Hex(0x5CE1FF, 0.6f));
}

void EraserIcon(Canvas& canvas, const Pen& pen) {
    canvas.FillOutlined(
        pen.Circle(16, 16, 13.5f),
        RadialGradient(pen.X(12), pen.Y(11), pen.L(18), Rgba::Hex(0xFFFBEA), Rgba::Hex(0xE9D9A8)),
        kInk, 1.1f);
    canvas.FillOutlined(pen.Polygon({6, 20, 17, 9, 26, 18, 15, 29}), Rgba::Hex(0xFF8FB8), kInk,
                        1.1f);
    canvas.FillOutlined(pen.Polygon({6, 20, 11, 15, 20, 24, 15, 29}), Rgba::Hex(0x7FB8FF), kInk,
                        1.1f);
}

void ToolRow(Canvas& canvas) {
    Section(canvas, 322, 104);
    DrawText(canvas, "TOOLS", Local(896), 352, LabelStyle(16), Align::Centre);
    // The dark backing runs from 5 pixels left of the first icon and is 170 wide. That covers five
    // 32-pixel icons (160 pixels) with 5 to spare on each side.
    canvas.FillOutlined(RoundRect(Local(kToolLeft) - 5, kToolTop - 4, 170, 40, 10),
                        Rgba::Hex(0x0B0820), kInk, 2.0f);
    // dir 1 to 4 places the arrows at board x 816, 848, 880 and 912.
    for (int dir = 1; dir <= 4; ++dir)
        tiles::Arrow(canvas, Pen{Local(kToolLeft) + 32.0f * float(dir - 1), kToolTop, 1}, dir);
    // The eraser takes the fifth slot, at 816 + 128 = 944.
    EraserIcon(canvas, Pen{Local(kToolLeft) + 128, kToolTop, 1});
    TextStyle hint = LabelStyle(12);
    hint.outlineWidth = 1.5f;
    hint.paint = Solid(Rgba::Hex(0xD9D2FF));
    DrawText(canvas, "Right-click turns an arrow", Local(896), 419, hint, Align::Centre);
}

void ScreenIcon(Canvas& canvas, const Pen& pen) {
    canvas.FillOutlined(pen.RoundRect(5, 7, 22, 16, 2), Rgba::Hex(0x9FE8FA), kInk, 1.3f);
    canvas.FillOutlined(pen.RoundRect(12, 23, 8, 3, 0), Rgba::Hex(0xC9D1DE), kInk, 1.0f);
    canvas.FillOutlined(pen.RoundRect(9, 26, 14, 2.5f, 1), Rgba::Hex(0xC9D1DE), kInk, 1.0f);
}

void HouseIcon(Canvas& canvas, const Pen& pen) {
    canvas.FillOutlined(pen.RoundRect(8, 15, 16, 12, 1), Rgba::Hex(0xFFF3DC), kInk, 1.3f);
    canvas.FillOutlined(pen.Polygon({4, 16, 16, 5, 28, 16}), Rgba::Hex(0xE8473B), kInk, 1.3f);
    canvas.FillOutlined(pen.RoundRect(13.5f, 19, 5, 8, 1), Rgba::Hex(0x7A4A2A), kInk, 1.0f);
}

void Buttons(Canvas& canvas) {
    // The section runs from y 434 to 686, enclosing the last button, which ends at 640 + 32 = 672.
    Section(canvas, 434, 252);
    static constexpr std::array<const char*, 4> kLabels = {"PAUSE", "SOUND", "SCREEN", "TITLE"};
    static constexpr std::array<uint32_t, 4> kColours = {0x3B86F0, 0x3FBF4A, 0xF08A24, 0xE8473B};
    for (int i = 0; i < 4; ++i) {
        // Tops are 64 apart, leaving a 32-pixel gap between the 32-pixel-tall buttons.
        const float top = kButtonTops[i];
        const Shape plate = RoundRect(Local(kButtonLeft), top, kButtonWidth, kButtonHeight, 9);
        canvas.Fill(Moved(plate, 2, 3), Rgba{0, 0, 0, 0.4f});
        const Rgba base = Rgba::Hex(kColours[i]);
        canvas.FillOutlined(
            plate,
            LinearGradient(0, top, base.Shade(0.35f), 0, top + kButtonHeight, base.Shade(-0.3f)),
            kInk, 2.5f);
        TextStyle label = LabelStyle(13);
        label.face = Face::SansBold;
        // Labels sit in the 58 pixels left of the lamp or icon.
        const float labelCentre = Local(kButtonLeft) + 31;
        DrawText(canvas, kLabels[i], labelCentre, top + 21, label, Align::Centre);
        // Icons are cel art placed at board x 906, filling x 906 to 938 of a button that ends at
        // 942.
        const Pen icon{Local(kIconLeft), top, 1};
        // Only SCREEN and TITLE get an icon from this code; PAUSE and SOUND get none here.
        if (i == 2)
            ScreenIcon(canvas, icon);
        else if (i == 3)
            HouseIcon(canvas, icon);
    }
}

} // namespace

Canvas MakeStatusPanel() {
    Canvas canvas(kPanelWidth, kScreenHeight);
    Backdrop(canvas);
    Logo(canvas);
    CountdownFrame(canvas);
    ToolRow(canvas);
    Buttons(canvas);
    // Drawn last so nothing covers them. Five Zubbos, 36 pixels apart from board x 800, stand at y
    // 712, below the button section that ends at 686.
    for (int kind = 1; kind <= 5; ++kind)
        DrawZubbo(canvas, Pen{Local(800) + 36.0f * float(kind - 1), 712, 1}, kind, 4, kind % 4,
                  Pose::Walk);
    return canvas;
}

} // namespace assetgen
