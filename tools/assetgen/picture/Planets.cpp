/*
 * Renders each level's full-screen backdrop pixel by pixel from its grid layout. MakePlanet builds
 * a wall mask with IsWallPixel and a copy offset up and left that casts shadows. It also builds
 * two distance fields with DistanceInside: for wall pixels, the distance to the nearest floor; for
 * floor pixels, the distance to the nearest wall. LookOf picks the level's wall and floor
 * functions, which turn a position and that distance into a colour using noise, hashes and
 * tile-local patterns. A translucent plaque for the level name is drawn last.
 */
#include "picture/Planets.h"

#include "picture/Noise.h"

#include "game/play/Levels.h"
#include "game/play/Tiles.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace assetgen {
namespace {

constexpr int kCell = 32;

// Per pixel: distance (pixels, chamfer approximation of Euclid) to the nearest pixel
// whose mask value differs; 0 on pixels outside the `inside` set.
std::vector<float> DistanceInside(const std::vector<uint8_t>& mask, uint8_t inside) {
    // The mask must cover the whole screen, row by row, kScreenWidth pixels wide.
    const int w = kScreenWidth, h = kScreenHeight;
    constexpr float kFar = 1e6f, kStraight = 1.0f, kDiagonal = 1.4142f;
    std::vector<float> d(mask.size());
    // Pixels inside start far away and the rest start at zero, so each final minimum is the
    // distance to the nearest outside pixel. With no outside pixel at all, every value stays 1e6.
    for (std::size_t i = 0; i < mask.size(); ++i)
        d[i] = mask[i] == inside ? kFar : 0.0f;
    auto at = [&](int x, int y) -> float& { return d[std::size_t(y) * w + x]; };
    // Forward pass: the left and upper neighbours are already settled, so distances spread down
    // and to the right.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float& v = at(x, y);
            if (x > 0) v = std::min(v, at(x - 1, y) + kStraight);
            if (y > 0) {
                v = std::min(v, at(x, y - 1) + kStraight);
                if (x > 0) v = std::min(v, at(x - 1, y - 1) + kDiagonal);
                if (x + 1 < w) v = std::min(v, at(x + 1, y - 1) + kDiagonal);
            }
        }
    // The backward pass brings in the right and lower neighbours. For example, a wall pixel whose
    // only floor neighbour is down-right ends at 1.4142; one with floor directly below ends at 1.
    for (int y = h - 1; y >= 0; --y)
        for (int x = w - 1; x >= 0; --x) {
            float& v = at(x, y);
            if (x + 1 < w) v = std::min(v, at(x + 1, y) + kStraight);
            if (y + 1 < h) {
                v = std::min(v, at(x, y + 1) + kStraight);
                if (x + 1 < w) v = std::min(v, at(x + 1, y + 1) + kDiagonal);
                if (x > 0) v = std::min(v, at(x - 1, y + 1) + kDiagonal);
            }
        }
    return d;
}

Rgba Lerp(uint32_t from, uint32_t to, float t) {
    // Clamping lets callers pass values outside 0 to 1. For example, clumps * 1.2 - 0.1 at clumps
    // 1 gives 1.1, which is held at the `to` colour.
    return Rgba::Mix(Rgba::Hex(from), Rgba::Hex(to), std::clamp(t, 0.0f, 1.0f));
}

// Zevader: riveted lavender deck plates floating in a starry void.
Rgba ZevaderWall(int x, int y, float edge) {
    const float nebula = Fractal(float(x) / 170.0f, float(y) / 170.0f, 11);
    const float blue = Fractal(float(x) / 110.0f + 7.0f, float(y) / 110.0f, 12);
    Rgba sky = Lerp(0x090824, 0x44166E, nebula * nebula * 1.6f);
    sky = Rgba::Mix(sky, Rgba::Hex(0x12407A), std::max(0.0f, blue - 0.5f) * 1.2f);
    // Only pixels whose hash tops 0.9965 become stars, each with its own brightness.
    if (Hash01(x, y, 5) > 0.9965f)
        sky = Rgba::Mix(sky, Rgba::Hex(0xFFFFFF), 0.5f + 0.5f * Hash01(x, y, 6));
    // The screen is cut into 64-pixel blocks, and those whose hash is under 0.2 hold a plus-shaped
    // star. Its centre lies 8 to 55 pixels into the block and its arms reach 3, so a star never
    // crosses its block edge and each pixel needs only its own block checked.
    const int cx = x >> 6, cy = y >> 6;
    if (Hash01(cx, cy, 7) < 0.2f) {
        const int sx = (cx << 6) + 8 + int(Hash(cx, cy, 8) % 48u);
        const int sy = (cy << 6) + 8 + int(Hash(cx, cy, 9) % 48u);
        const int dx = std::abs(x - sx), dy = std::abs(y - sy);
        if ((dx <= 3 && dy == 0) || (dy <= 3 && dx == 0))
            sky = Rgba::Mix(sky, Rgba::Hex(0xE8FAFF), dx + dy <= 1 ? 1.0f : 0.6f);
    }
    // Within 2.5 pixels of the floor the wall is a solid rim colour. Beyond that, the glow fades
    // with the square of distance and is gone at 12.5 pixels.
    if (edge < 2.5f) return Rgba::Hex(0x7FF4FF);
    const float glow = std::max(0.0f, 1.0f - (edge - 2.5f) / 10.0f);
    return Rgba::Mix(sky, Rgba::Hex(0x3FC8F0), glow * glow * 0.55f);
}

Rgba ZevaderFloor(int x, int y, float) {
    // Position within the 32-pixel tile; rows and columns 0 and 31 form the dark and light seams
    // between plates.
    const int lx = x & (kCell - 1), ly = y & (kCell - 1);
    if (lx == 0 || ly == 0) return Rgba::Hex(0x4C4874);
    if (lx == kCell - 1 || ly == kCell - 1) return Rgba::Hex(0xA7A3D2);
    // dx*dx + dy*dy <= 2 covers the 3 x 3 block around each rivet centre, and its up-left half (dx
    // + dy < 0) is lit.
    for (auto [rx, ry] :
         {std::array{5, 5}, std::array{26, 5}, std::array{5, 26}, std::array{26, 26}}) {
        const int dx = lx - rx, dy = ly - ry;
        if (dx * dx + dy * dy <= 2) return dx + dy < 0 ? Rgba::Hex(0xC4C0EA) : Rgba::Hex(0x55517E);
    }
    // tint changes once per tile. grain is noise stretched along x (x / 40 against y / 6), giving
    // streaks along x.
    const float tint = (Hash01(x >> 5, y >> 5, 3) - 0.5f) * 0.08f;
    const float grain = (Fractal(float(x) / 40.0f, float(y) / 6.0f, 4, 2) - 0.5f) * 0.12f;
    return Rgba::Hex(0x817DAE).Shade(tint + grain);
}

// Vegatari: leafy hedges with berries around sunny garden soil.
Rgba VegatariWall(int x, int y, float edge) {
    if (edge < 2.5f) return Rgba::Hex(0x0F3616);
    const float clumps = Fractal(float(x) / 13.0f, float(y) / 13.0f, 21, 3);
    const float leaves = Fractal(float(x) / 4.5f, float(y) / 4.5f, 22, 2);
    Rgba green = Lerp(0x1C6428, 0x52B84F, clumps * 1.2f - 0.1f);
    if (leaves > 0.62f)
        green = green.Shade(0.22f);
    else if (leaves < 0.3f)
        green = green.Shade(-0.18f);
    // Cells are 24 pixels wide. A chosen cell gets a berry centred 5 to 18 pixels in, with squared
    // radius up to 6, so the berry stays inside its cell.
    const int cx = x / 24, cy = y / 24;
    if (Hash01(cx, cy, 23) < 0.18f) {
        const int bx = cx * 24 + 5 + int(Hash(cx, cy, 24) % 14u);
        const int by = cy * 24 + 5 + int(Hash(cx, cy, 25) % 14u);
        const int dx = x - bx, dy = y - by;
        if (dx * dx + dy * dy <= 6) return dx + dy < -1 ? Rgba::Hex(0xFFB0A0) : Rgba::Hex(0xE0302A);
    }
    // Leaves just inside the dark outline are darkened.
    if (edge < 6.0f) green = green.Shade(-0.25f);
    return green;
}

Rgba VegatariFloor(int x, int y, float wallDistance) {
    // Every other 32-pixel tile is shaded slightly darker, giving a faint checkerboard.
    const bool alternate = ((x >> 5) + (y >> 5)) % 2 == 1;
    const float soil = Fractal(float(x) / 18.0f, float(y) / 18.0f, 31, 3);
    Rgba ground = Lerp(0xC99A5E, 0xE7C48A, soil).Shade(alternate ? -0.05f : 0.0f);
    if (Hash01(x / 3, y / 3, 32) > 0.985f) ground = ground.Shade(-0.25f);
    // Grass creeps in near walls: a pixel turns green when its hash beats wallDistance / 5. At
    // distance 1 the bar is 0.2 and at 4 it is 0.8, so the grass thins with distance. Hashing y /
    // 2 makes each tuft two pixels tall.
    if (wallDistance < 5.0f && Hash01(x, y / 2, 33) > wallDistance / 5.0f)
        ground = Rgba::Hex(0x6CC44E);
    return ground;
}

// Cartoonia: big candy bricks with a fat ink outline around a checkered floor.
Rgba CartooniaWall(int x, int y, float edge) {
    if (edge < 3.5f) return Rgba::Hex(0x1B1530);
    constexpr int kBrickW = 32, kBrickH = 16;
    const int row = y / kBrickH;
    // Odd rows are shifted by half a brick. For example, (10, 20) is in row 1, with shifted x 26,
    // inX 26 and inY 4, so it falls in the lit top band of its brick.
    const int shifted = x + (row % 2) * (kBrickW / 2);
    const int inX = shifted % kBrickW, inY = y % kBrickH;
    if (inY < 2 || inX < 2) return Rgba::Hex(0x9A3F6A);
    // The colour is hashed per brick, so every pixel of one brick gets the same mix.
    Rgba brick = Lerp(0xFF8E3C, 0xFF6F9E, Hash01(shifted / kBrickW, row, 41));
    if (inY < 5)
        brick = brick.Shade(0.3f);
    else if (inY > kBrickH - 3 || inX > kBrickW - 3)
        brick = brick.Shade(-0.18f);
    return brick;
}

Rgba CartooniaFloor(int x, int y, float) {
    const bool alternate = ((x >> 5) + (y >> 5)) % 2 == 1;
    Rgba floor = alternate ? Rgba::Hex(0xFFD3E6) : Rgba::Hex(0xFFF4DE);
    const int lx = (x & 31) - 16, ly = (y & 31) - 16;
    // A darker dot of radius 3 sits at each tile centre.
    if (lx * lx + ly * ly <= 9) floor = floor.Shade(-0.06f);
    return floor;
}

// A level's painters plus its floor shadow: the offset in pixels down and right, and how much
// Shade darkens the floor.
struct Look {
    Rgba (*wall)(int x, int y, float edge);
    Rgba (*floor)(int x, int y, float wallDistance);
    int shadowX, shadowY;
    float shadowStrength;
};

// Level 1 casts no shadow and level 2 is Vegatari; every other value falls through to Cartoonia.
Look LookOf(int level) {
    switch (level) {
    case 1:
        return {ZevaderWall, ZevaderFloor, 0, 0, 0.0f};
    case 2:
        return {VegatariWall, VegatariFloor, 4, 6, 0.35f};
    default:
        return {CartooniaWall, CartooniaFloor, 6, 7, 0.22f};
    }
}

} // namespace

bool IsWallPixel(int level, int x, int y) {
    const PlayGrid* layout = LevelLayout(level);
    // Anything right of or below the grid, and any level without a layout, counts as wall. x >> 5
    // and y >> 5 give the 32-pixel cell, so callers pass non-negative coordinates.
    if (x >= kGridColumns * kCell || y >= kGridRows * kCell || layout == nullptr) return true;
    return (*layout)[std::size_t((x >> 5) + kGridColumns * (y >> 5))] == kTileWall;
}

Canvas MakePlanet(int level) {
    const Look look = LookOf(level);
    std::vector<uint8_t> wall(std::size_t(kScreenWidth) * kScreenHeight);
    std::vector<uint8_t> shadowCaster(wall.size());
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) {
            wall[std::size_t(y) * kScreenWidth + x] = IsWallPixel(level, x, y);
            // A floor pixel is shaded when the pixel shadowX to the left and shadowY up is wall,
            // so walls cast shadows down and to the right. With Vegatari's (4, 6), (100, 200) is
            // shaded when (96, 194) is wall. Clamping at 0 keeps the lookup on screen.
            shadowCaster[std::size_t(y) * kScreenWidth + x] =
                IsWallPixel(level, std::max(0, x - look.shadowX), std::max(0, y - look.shadowY));
        }
    const std::vector<float> wallEdge = DistanceInside(wall, 1);
    // Wall pixels get their distance to floor and floor pixels their distance to wall; each field
    // is zero on the other kind of pixel.
    const std::vector<float> floorEdge = DistanceInside(wall, 0);

    Canvas canvas(kScreenWidth, kScreenHeight);
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) {
            const std::size_t i = std::size_t(y) * kScreenWidth + x;
            Rgba colour;
            if (wall[i]) {
                colour = look.wall(x, y, wallEdge[i]);
            } else {
                colour = look.floor(x, y, floorEdge[i]);
                if (shadowCaster[i]) colour = colour.Shade(-look.shadowStrength);
            }
            // Forced opaque, so every backdrop pixel covers fully whatever alpha the look function
            // returned.
            colour.a = 1.0f;
            canvas.Blend(x, y, colour);
        }
    // A plaque on the top-left wall behind the level name the game writes there ("03.
    // Cartoonia", the longest, is 165 pixels wide from x 16, its letters between y 15 and
    // 37): whole on the screen, with room on every side.
    canvas.FillOutlined(RoundRect(4, 4, 190, 42, 10), Rgba{0.05f, 0.03f, 0.12f, 0.75f},
                        Rgba{1, 1, 1, 0.35f}, 2.0f);
    return canvas;
}

} // namespace assetgen
