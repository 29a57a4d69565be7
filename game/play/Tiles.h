// Tiles: the meaning of every playfield tile code, the cells and pixels of the grid,
// and the small pure helpers the play rules share. Header-only constants, no state.
#pragma once

#include "game/play/PlayState.h"

// Tile codes of the PlayGrid; each is also the cel of the sprite sheet that shows it.
constexpr TileCode kTileFloor = 0;
// 1-4: arrows, code = direction.
constexpr TileCode kTileTubeTop = 5;
constexpr TileCode kTileTubeMiddle = 6;
constexpr TileCode kTileTubeBottom = 7;
constexpr TileCode kTileChuteTop = 8;
constexpr TileCode kTileChuteShaft = 9;
constexpr TileCode kTileChuteExit = 10;
constexpr TileCode kTileSwitchFirst = 47; // switches 1-4 are 47-50
constexpr TileCode kTileSwitchLast = 50;
constexpr TileCode kTileUsedSwitch = 52;
constexpr TileCode kTileOpenLeft = 53;
constexpr TileCode kTileOpenRight = 54;
constexpr TileCode kTileOpenTop = 55;
constexpr TileCode kTileOpenBottom = 56;
constexpr TileCode kTileConverterFirst = 57; // converter to colour k is 56 + k
constexpr TileCode kTileConverterLast = 60;
constexpr TileCode kTileUsedConverter = 62; // fades 62 .. 69, then floor
constexpr TileCode kTileUsedConverterLast = 69;
constexpr TileCode kTileClock = 76;
constexpr TileCode kTileWall = 77;
constexpr TileCode kTileHome = 78;
constexpr TileCode kTileUnused = 79;

// Sprite-sheet cels that are not tile codes.
constexpr int kCelSparkleFirst = 39;
constexpr int kCelPuffFirst = 70;
constexpr int kCelHomeTopLeft = 80;
constexpr int kCelHomeTopRight = 81;
constexpr int kCelHomeBottomLeft = 82;
constexpr int kCelHomeBottomRight = 83;
constexpr int kCelCursor = 116;
constexpr int kCelPauseIcon = 140;
constexpr int kCelSoundIcon = 140;
constexpr int kCelTubeFrontTop = 162;
constexpr int kCelTubeFrontMiddle = 163;
constexpr int kCelTubeFrontBottom = 164;
constexpr int kCelPasscodeDigitBase = 208; // digit d (1-5) is cel 208 + d
constexpr int kCelRocketFlame = 214;

// Colours 1-4 of the coloured creatures.
constexpr TileCode SolidBlock(int colour) {
    return TileCode(11 + 5 * (colour - 1));
}
constexpr TileCode TransporterEntrance(int colour) {
    return TileCode(31 + 2 * (colour - 1));
}
constexpr TileCode TransporterExit(int colour) {
    return TileCode(32 + 2 * (colour - 1));
}
constexpr TileCode Converter(int colour) {
    return TileCode(56 + colour);
}
constexpr bool IsTransporterExit(int code) {
    return code >= TransporterExit(1) && code <= TransporterExit(4) && code % 2 == 0;
}
constexpr bool IsArrow(int code) {
    return code >= kDirUp && code <= kDirRight;
}

// An arrow turned a quarter clockwise: up -> right -> down -> left -> up.
constexpr int32_t TurnClockwise(int32_t dir) {
    switch (dir) {
    case kDirUp:
        return kDirRight;
    case kDirRight:
        return kDirDown;
    case kDirDown:
        return kDirLeft;
    case kDirLeft:
        return kDirUp;
    default:
        return dir;
    }
}

constexpr int32_t Reverse(int32_t dir) {
    switch (dir) {
    case kDirUp:
        return kDirDown;
    case kDirDown:
        return kDirUp;
    case kDirLeft:
        return kDirRight;
    case kDirRight:
        return kDirLeft;
    default:
        return dir;
    }
}

// Grid geometry. Pixel to cell is an arithmetic shift, so negative pixels map to
// negative cells; CellIndex callers check InGrid first.
constexpr int PixelToCell(int pixel) {
    return pixel >> 5;
}
constexpr int CellToPixel(int cell) {
    return cell * kCellSize;
}
constexpr bool IsAligned(int x, int y) {
    return (x & 31) == 0 && (y & 31) == 0;
}
constexpr bool InGrid(int column, int row) {
    return column >= 0 && column < kGridColumns && row >= 0 && row < kGridRows;
}
constexpr int CellIndex(int column, int row) {
    return column + kGridColumns * row;
}

// The code of cell (column, row); cells outside the grid read as wall, so nothing walks
// or reads past the edge even if a level leaves a gap in its border.
constexpr TileCode CellAt(const PlayGrid& grid, int column, int row) {
    return InGrid(column, row) ? grid[CellIndex(column, row)] : kTileWall;
}
