/*
 * Draws sprite-sheet cels by number, choosing one drawing routine from the cel's value. DrawCel
 * sends cels from 96 upward first through the special-cel table; only when that declines does it
 * split the cel into a creature kind and a column. Lower cels go through the tile range table.
 * MakeSpriteSheet draws each of the 24 x 9 = 216 cels at scale 1 and pastes it at its column and
 * row. A cel that matches no range is left as an empty transparent square.
 */
#include "picture/Sprites.h"

#include "picture/Art.h"
#include "picture/Tiles.h"

#include <cmath>

namespace assetgen {
namespace {

// First creature cel: 96 = 4 rows of 24, so creature kind 1 starts at the top of sheet row 4.
constexpr int kCreatureBase = 96;
constexpr int kCreatureRow = 24;

// Cels inside the creature rows that hold other pictures.
bool DrawSpecialCel(Canvas& canvas, const Pen& pen, int cel) {
    // Checked before DrawCreatureCel, so these numbers override whatever the creature layout would
    // put there. For example, 209 would otherwise be kind 5, column 17.
    switch (cel) {
    case 116:
    case 117:
        tiles::Cursor(canvas, pen, cel == 116);
        return true;
    case 140:
    case 141:
        tiles::Lamp(canvas, pen, cel == 141);
        return true;
    case 162:
    case 163:
    case 164:
        tiles::TubeFront(canvas, pen, cel - 162);
        return true;
    case 186: // the Kzubbo's tube cel lives in the fourth creature row
        DrawZubbo(canvas, pen, 5, 2, 0, Pose::Float);
        return true;
    case 214:
    case 215:
        tiles::Flame(canvas, pen, cel - 214);
        return true;
    default:
        if (cel >= 209 && cel <= 213) {
            tiles::Digit(canvas, pen, cel - 208);
            return true;
        }
        return false;
    }
}

// Splits a creature cel into kind and column. For example, cel 121 gives (121 - 96) / 24 + 1 =
// kind 2 and column 25 % 24 = 1, which draws DrawZubbo(kind 2, 1, 1, Walk).
void DrawCreatureCel(Canvas& canvas, const Pen& pen, int cel) {
    const int kind = (cel - kCreatureBase) / kCreatureRow + 1;
    const int column = (cel - kCreatureBase) % kCreatureRow;
    // Columns 0 to 15 form four groups of four: column / 4 + 1 is the third argument and column %
    // 4 the fourth. Columns above 17, and 17 for kind 5, draw nothing here.
    if (column < 16)
        DrawZubbo(canvas, pen, kind, column / 4 + 1, column % 4, Pose::Walk);
    else if (column == 16)
        DrawZubbo(canvas, pen, kind, 2, 0, Pose::Slide);
    else if (column == 17 && kind <= 4)
        DrawZubbo(canvas, pen, kind, 2, 0, Pose::Float);
}

// Maps tile codes onto the tile routines by range, rebasing each index. For example, cel 23 gives
// Block colour (12 / 5) + 1 = 3, stage 12 % 5 = 2, and cel 34 gives Transporter colour 2 with the
// odd flag set. Codes 0, 51, 61 and 77 to 79 fall through and stay transparent.
void DrawTileCel(Canvas& canvas, const Pen& pen, int cel) {
    if (cel >= 1 && cel <= 4)
        tiles::Arrow(canvas, pen, cel);
    else if (cel >= 5 && cel <= 7)
        tiles::TubeBack(canvas, pen, cel - 5);
    else if (cel >= 8 && cel <= 10)
        tiles::Chute(canvas, pen, cel - 8);
    else if (cel >= 11 && cel <= 30)
        tiles::Block(canvas, pen, (cel - 11) / 5 + 1, (cel - 11) % 5);
    else if (cel >= 31 && cel <= 38)
        tiles::Transporter(canvas, pen, (cel - 31) / 2 + 1, (cel - 31) % 2 == 1);
    else if (cel >= 39 && cel <= 46)
        tiles::Sparkle(canvas, pen, cel - 39);
    else if (cel >= 47 && cel <= 50)
        tiles::Switch(canvas, pen, cel - 46);
    else if (cel == 52)
        tiles::Switch(canvas, pen, 0);
    else if (cel >= 53 && cel <= 56)
        tiles::Opening(canvas, pen, cel - 53);
    else if (cel >= 57 && cel <= 60)
        tiles::Converter(canvas, pen, cel - 56);
    else if (cel >= 62 && cel <= 69)
        tiles::UsedConverter(canvas, pen, cel - 62);
    else if (cel >= 70 && cel <= 75)
        tiles::Puff(canvas, pen, cel - 70);
    else if (cel == 76)
        tiles::Clock(canvas, pen);
    else if (cel == 80 || cel == 81)
        tiles::HomeTop(canvas, pen, cel == 81);
    else if (cel >= 82 && cel <= 95)
        tiles::HomeBottom(canvas, pen, (cel - 82) % 2 == 1, (cel - 82) / 2);
}

} // namespace

// Sizes the canvas by rounding: scale 1.5 gives lround(48) = 48 pixels square. The pen starts at
// the canvas origin so the routines draw in cel units.
Canvas DrawCel(int cel, float scale) {
    const int size = int(std::lround(kCelSize * scale));
    Canvas canvas(size, size);
    const Pen pen{0, 0, scale};
    if (cel >= kCreatureBase) {
        if (!DrawSpecialCel(canvas, pen, cel)) DrawCreatureCel(canvas, pen, cel);
    } else {
        DrawTileCel(canvas, pen, cel);
    }
    return canvas;
}

// Each cel is drawn on its own canvas at default scale, so no routine's drawing can spill into a
// neighbouring cel.
Canvas MakeSpriteSheet() {
    Canvas sheet(kSheetColumns * kCelSize, kSheetRows * kCelSize);
    for (int cel = 0; cel < kSheetColumns * kSheetRows; ++cel)
        sheet.Draw(DrawCel(cel), (cel % kSheetColumns) * kCelSize,
                   (cel / kSheetColumns) * kCelSize);
    return sheet;
}

} // namespace assetgen
