// The publisher splash, the title, credits and end-of-game pages.
#include "picture/Screens.h"

#include "picture/Art.h"
#include "picture/Backdrops.h"
#include "picture/Overlays.h"
#include "picture/Planets.h"
#include "picture/Text.h"

#include <array>

namespace assetgen {
namespace {

// Builds the shared text style: the given size, a solid colour made from a 0xRRGGBB value at full
// alpha through Rgba::Hex, and a kInk outline 2.5 pixels wide. Callers change face, paint or
// outline width on the copy it returns.
TextStyle Body(float size, uint32_t colour = 0xFFFFFF) {
    TextStyle style;
    style.size = size;
    style.paint = Solid(Rgba::Hex(colour));
    style.outline = kInk;
    style.outlineWidth = 2.5f;
    return style;
}

// The five Zubbos in a row, standing on a little hill.
void ZubboParade(Canvas& canvas, float cx, float groundY, float scale) {
    // The hill's sizes are written in thirds of scale. At scale 3 the ellipse is centred 60 px
    // below groundY with radii 300 x 70; at 1.5 it is 30 px below with radii 150 x 35. The
    // gradient always ends at groundY + 80.
    canvas.Fill(
        Ellipse(cx, groundY + 60 * scale / 3, 300 * scale / 3, 70 * scale / 3),
        LinearGradient(0, groundY, Rgba::Hex(0x5FC46A), 0, groundY + 80, Rgba::Hex(0x2A7A3A)));
    // A second fill of a 4-pixel band centred on the same ellipse's edge. It comes after the
    // gradient so that it lies on top.
    canvas.Fill(Outline(Ellipse(cx, groundY + 60 * scale / 3, 300 * scale / 3, 70 * scale / 3), 4),
                kInk);
    const float step = 34 * scale;
    for (int kind = 1; kind <= 5; ++kind) {
        // Kind 3 sits at cx and kinds 1 and 5 sit two steps either side, with every x then moved
        // left by 16 * scale. At scale 3 the step is 102, so x runs from cx - 252 to cx + 156.
        const float x = cx + (float(kind) - 3.0f) * step - 16 * scale;
        const int dir = kind == 5 ? 3 : 2;
        // The pen's y is 26 * scale above groundY (78 px at scale 3), and kind % 2 gives 1, 0, 1,
        // 0, 1 along the row.
        DrawZubbo(canvas, Pen{x, groundY - 26 * scale, scale}, kind, dir, kind % 2, Pose::Walk);
    }
}

} // namespace

Canvas MakePublisher() {
    Canvas canvas(kScreenWidth, kScreenHeight);
    // Flood paints every pixel opaque, so the canvas's initial fill never shows.
    canvas.Flood(RadialGradient(512, 360, 700, Rgba::Hex(0x2E2A5C), Rgba::Hex(0x07061A)));
    // The Tolbrek emblem: a faceted gem with a T cut into it.
    const Pen pen{512 - 5 * 16, 300 - 5 * 16, 5};
    // Fill blends source-over, so this 0.12-alpha disc only tints the background behind the
    // emblem.
    canvas.Fill(pen.Circle(16, 16, 19), Rgba::Hex(0x5CE1FF, 0.12f));
    // The gradient's ends come from pen.X and pen.Y at 0 and 32, the same units as the polygon's
    // points, and are not written in canvas pixels.
    canvas.FillOutlined(pen.Polygon(StarPoints(16, 16, 15, 13, 6, 0.52f)),
                        LinearGradient(pen.X(0), pen.Y(0), Rgba::Hex(0x9FF0FF), pen.X(32),
                                       pen.Y(32), Rgba::Hex(0x2A6FD6)),
                        kInk, 5);
    // The translucent highlight has to follow the star, because each Fill blends over whatever is
    // already drawn.
    canvas.Fill(pen.Polygon({16, 3.5f, 27, 10, 16, 16, 5, 10}), Rgba{1, 1, 1, 0.25f});
    // The sixteen numbers are eight x, y points of the letter's outline, in pen units.
    canvas.FillOutlined(pen.Polygon({8, 9, 24, 9, 24, 13, 18, 13, 18, 25, 14, 25, 14, 13, 8, 13}),
                        Rgba::Hex(0xFFFFFF), kInk, 4);
    // Starts from Body, keeps its size of 76, and overrides face, paint and outline width.
    TextStyle word = Body(76);
    word.face = Face::SansBold;
    word.paint = LinearGradient(0, 420, Rgba::Hex(0xFFFFFF), 0, 480, Rgba::Hex(0x9FD8FF));
    word.outlineWidth = 4;
    DrawText(canvas, "TOLBREK", 512, 490, word, Align::Centre);
    TextStyle presents = Body(26, 0xBFB6F0);
    presents.face = Face::Sans;
    presents.outlineWidth = 0;
    DrawText(canvas, "p r e s e n t s", 512, 545, presents, Align::Centre);
    return canvas;
}

Canvas MakeTitle() {
    Canvas canvas(kScreenWidth, kScreenHeight);
    // Seed 101 is also the sky that MakeInstallerSide crops from, so both pictures share the same
    // stars.
    StarrySky(canvas, 101);
    DrawPlanet(canvas, 1, 140, 360, 95);
    DrawPlanet(canvas, 2, 900, 300, 75);
    DrawPlanet(canvas, 3, 905, 545, 45);
    TitleText(canvas, "Zubbos 3", 512, 215, 150);
    TextStyle sub = Body(54);
    sub.paint = LinearGradient(0, 250, Rgba::Hex(0xC8FBFF), 0, 295, Rgba::Hex(0x3FC8F0));
    sub.outlineWidth = 4;
    sub.shadow = Rgba{0, 0, 0, 0.5f};
    sub.shadowOffset = 3;
    DrawText(canvas, "Quorvian Planets", 512, 295, sub, Align::Centre);
    DrawButtonPlate(canvas, 452, 318, 120, 34, "DEMO", 20, Rgba::Hex(0xE8473B));
    // At scale 3 the hill ellipse is centred at y 580 with radii 300 x 70.
    ZubboParade(canvas, 512, 560, 3.0f);
    // A translucent band behind the bottom buttons, from x 20 to x 1004.
    canvas.Fill(RoundRect(20, 672, 984, 82, 24), Rgba{0, 0, 0, 0.4f});
    const std::array<const char*, 5> labels = {"START", "OPTIONS", "HELP", "CREDITS", "QUIT"};
    // The x values are 64, 256, 448, 640 and 832. The other pages pass 448 for their single
    // button.
    for (int i = 0; i < 5; ++i)
        BottomButton(canvas, 64.0f + 192.0f * float(i), labels[i]);
    return canvas;
}

Canvas MakeCredits() {
    Canvas canvas(kScreenWidth, kScreenHeight);
    StarrySky(canvas, 202);
    DrawPlanet(canvas, 3, 935, 75, 50);
    DrawPlanet(canvas, 1, 110, 620, 60);
    TitleText(canvas, "Credits", 512, 100, 72);
    TextPanel(canvas, 172, 130, 680, 470);
    // One credits row. A row with empty text is a spacer that draws nothing but still moves y down
    // by its size.
    struct Line {
        const char* text;
        float size;
        uint32_t colour;
    };
    const Line lines[] = {
        {"Zubbos 3 - Quorvian Planets (DEMO)  v1.0", 26, 0xFFF3A0},
        {"Published by Tolbrek", 22, 0xFFFFFF},
        {"", 12, 0},
        {"Game design, programming, pictures,", 20, 0x9FE8FA},
        {"sound effects and music", 20, 0x9FE8FA},
        {"The Zubbos 3 team", 22, 0xFFFFFF},
        {"", 12, 0},
        {"Every picture, sound and tune is made by code", 18, 0xD9D2FF},
        {"in this game's own generator.", 18, 0xD9D2FF},
        {"Text is set in the DejaVu typefaces.", 18, 0xD9D2FF},
        {"", 12, 0},
        {"Thank you for playing!", 26, 0xFFF3A0},
    };
    // Each row moves the baseline down by its size plus 16. The first row sits at 185 and the
    // second at 185 + 42 = 227, and a spacer adds 28. The last row lands at 561, inside the panel
    // that spans y 130 to 600.
    float y = 185;
    for (const Line& line : lines) {
        // Checking the first character finds the empty spacer rows without any call into the text
        // code.
        if (line.text[0] != '\0')
            DrawText(canvas, line.text, 512, y, Body(line.size, line.colour), Align::Centre);
        y += line.size + 16;
    }
    // At scale 1.5 the hill is centred at y 670 with radii 150 x 35, and the figures are 51 px
    // apart.
    ZubboParade(canvas, 512, 640, 1.5f);
    BottomButton(canvas, 448, "BACK");
    return canvas;
}

Canvas MakeEndGame() {
    Canvas canvas(kScreenWidth, kScreenHeight);
    StarrySky(canvas, 303);
    DrawPlanet(canvas, 2, 120, 560, 75);
    DrawPlanet(canvas, 3, 915, 590, 50);
    TitleText(canvas, "Thanks for playing!", 512, 120, 80);
    TextPanel(canvas, 202, 160, 620, 250);
    DrawText(canvas, "This demo holds three Quorvian planets:", 512, 215, Body(22), Align::Centre);
    DrawText(canvas, "Zevader, Vegatari and Cartoonia.", 512, 250, Body(22, 0x9FE8FA),
             Align::Centre);
    DrawText(canvas, "Many more planets and puzzles wait", 512, 300, Body(20), Align::Centre);
    DrawText(canvas, "for the Zubbos in the full game.", 512, 330, Body(20), Align::Centre);
    DrawText(canvas, "See you on the next planet!", 512, 382, Body(24, 0xFFF3A0), Align::Centre);
    // The rocket heading off with its flame.
    const Canvas rocket = MakeRocket();
    canvas.Draw(rocket, 480, 450);
    // Two triangles hang under the rocket, both from y 562, with tips at 610 and 592. The smaller
    // one is drawn second, so it sits inside the larger.
    canvas.Fill(Polygon({500, 562, 524, 562, 512, 610}), Rgba::Hex(0xFF8A1E));
    canvas.Fill(Polygon({504, 562, 520, 562, 512, 592}), Rgba::Hex(0xFFE15A));
    // Gives x values 250, 350, 590 and 690. The extra 140 for kinds 3 and 4 leaves a gap in the
    // middle for the rocket and its flame.
    for (int kind = 1; kind <= 4; ++kind)
        DrawZubbo(canvas,
                  Pen{250.0f + 100.0f * float(kind - 1) + (kind > 2 ? 140.0f : 0.0f), 540, 2}, kind,
                  2, kind % 2, Pose::Float);
    BottomButton(canvas, 448, "EXIT");
    return canvas;
}

} // namespace assetgen
