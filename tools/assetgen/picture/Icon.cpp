#include "picture/Icon.h"

#include "picture/Art.h"
#include "picture/Pen.h"

namespace assetgen {

Canvas MakeIcon(int size) {
    Canvas canvas(size, size);
    // The whole icon is designed on one 32 x 32 cel, like the sprites.
    const Pen tile{0, 0, float(size) / 32.0f};
    const Paint sky =
        LinearGradient(0, 0, Rgba::Hex(0x3A2F7A), 0, float(size), Rgba::Hex(0x12102A));
    canvas.FillOutlined(tile.RoundRect(1, 1, 30, 30, 6), sky, kInk, tile.Line(1.0f));
    canvas.Fill(tile.Circle(24.5f, 7.5f, 2.5f), Rgba::Hex(0xF6E7A8));
    for (const auto& [u, v] : {std::pair{6.0f, 6.0f}, {12.0f, 4.0f}, {27.0f, 14.0f}})
        canvas.Fill(tile.Circle(u, v, 0.6f), Rgba::Hex(0xFFFFFF, 0.8f));
    // The arrow the Zubbo is about to step on: the player's whole game in one picture.
    canvas.FillOutlined(tile.Polygon({16, 30, 10, 24.5f, 13.5f, 24.5f, 13.5f, 21, 18.5f, 21, 18.5f,
                                      24.5f, 22, 24.5f}),
                        Rgba::Hex(0xFFD54A), kInk, tile.Line(0.6f));
    const Pen creature{float(size) * 0.1f, float(size) * 0.02f, float(size) * 0.8f / 32.0f};
    DrawZubbo(canvas, creature, 1, 2, 0, Pose::Walk);
    return canvas;
}

} // namespace assetgen
