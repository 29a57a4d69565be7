#include "picture/Installer.h"

#include "picture/Art.h"
#include "picture/Backdrops.h"
#include "picture/Planets.h"
#include "picture/Text.h"

namespace assetgen {
namespace {

// A piece of a full-screen sky, so the stars and nebulae are as sparse as on the title
// screen rather than crowded into the small picture.
Canvas SkyPiece(uint32_t seed, int x, int y, int width, int height) {
    Canvas sky(kScreenWidth, kScreenHeight);
    StarrySky(sky, seed);
    return sky.Crop(x, y, width, height);
}

// The grassy hill the title screen's Zubbos stand on, its top at groundY.
void Hill(Canvas& canvas, float cx, float groundY, float rx, float ry) {
    const Shape hill = Ellipse(cx, groundY + ry, rx, ry);
    canvas.FillOutlined(
        hill, LinearGradient(0, groundY, Rgba::Hex(0x5FC46A), 0, groundY + ry, Rgba::Hex(0x2A7A3A)),
        kInk, 3);
}

} // namespace

Canvas MakeInstallerSide() {
    Canvas canvas = SkyPiece(101, 430, 300, kInstallerSideWidth, kInstallerSideHeight);
    DrawPlanet(canvas, 2, 128, 150, 24);
    DrawPlanet(canvas, 3, 34, 196, 14);
    DrawPlanet(canvas, 1, 40, 112, 18);
    // The title screen's lettering, as large as the picture's width allows.
    TextStyle title;
    title.size = 40;
    TitleText(canvas, "Zubbos 3", 82, 50, FitWidth("Zubbos 3", title, 144).size);
    TextStyle sub;
    sub.size = 15;
    sub.paint = LinearGradient(0, 62, Rgba::Hex(0xC8FBFF), 0, 76, Rgba::Hex(0x3FC8F0));
    sub.outline = kInk;
    sub.outlineWidth = 2;
    DrawText(canvas, "Quorvian Planets", 82, 76, sub, Align::Centre);
    Hill(canvas, 82, 262, 120, 60);
    // Three of the colours walk towards the viewer; the purple Kzubbo looks on.
    const float scale = 1.5f;
    DrawZubbo(canvas, Pen{10, 226, scale}, 3, 2, 1, Pose::Walk);
    DrawZubbo(canvas, Pen{58, 222, scale}, 1, 2, 0, Pose::Walk);
    DrawZubbo(canvas, Pen{106, 226, scale}, 2, 2, 1, Pose::Walk);
    DrawZubbo(canvas, Pen{118, 178, 1.0f}, 5, 3, 0, Pose::Float);
    return canvas;
}

Canvas MakeInstallerHeader() {
    Canvas canvas = SkyPiece(202, 300, 40, kInstallerHeaderWidth, kInstallerHeaderHeight);
    DrawPlanet(canvas, 1, 126, 22, 14);
    DrawPlanet(canvas, 3, 98, 42, 7);
    DrawZubbo(canvas, Pen{4, 8, 1.4f}, 1, 4, 0, Pose::Walk);
    DrawZubbo(canvas, Pen{44, 8, 1.4f}, 4, 4, 1, Pose::Walk);
    return canvas;
}

} // namespace assetgen
