// PlayState: the play fields of the one global game record (playfield, creatures,
// effects, tools, countdown, level course). GameState derives from it, so play code and
// the front end both read these fields as plain members of the global record. Plain
// data with no ownership; a zero-filled record is a valid "no level started" state, and
// StartLevel rebuilds every field here at the start of each level.
#pragma once

#include <array>
#include <cstdint>

// The playfield: 24 x 24 cells of 32 x 32 pixels, cell (c, r) at index c + 24 * r.
constexpr int kGridColumns = 24;
constexpr int kGridRows = 24;
constexpr int kGridCells = kGridColumns * kGridRows;
constexpr int kCellSize = 32;

// Tile codes (they double as cel numbers of the sprite sheet); the full list of
// meanings lives with the tile rules in game/play/Tiles.h.
using TileCode = uint8_t;
using PlayGrid = std::array<TileCode, kGridCells>;

// Direction codes shared by arrows, creatures, start codes and the tools; an arrow tile's
// code is its direction.
constexpr int32_t kDirNone = 0;
constexpr int32_t kDirUp = 1;
constexpr int32_t kDirDown = 2;
constexpr int32_t kDirLeft = 3;
constexpr int32_t kDirRight = 4;

// The course of a level; stored as its number in `phase`.
enum class LevelPhase : int32_t { Playing = 0, Intro = 1, Complete = 2, TimeUp = 3, TimeUpEnd = 4 };

// Twenty creature slots, four per kind: slots 0-3 kind 1, 4-7 kind 2, ... 16-19 kind 5.
constexpr int kCreatureKinds = 5;
constexpr int kSlotsPerKind = 4;
constexpr int kCreatureSlots = kCreatureKinds * kSlotsPerKind;
constexpr int kSparkleCount = 12;
constexpr int kPuffCount = 4;

struct Creature {
    bool active;
    int32_t dir;       // Direction code 0-4
    int32_t x, y;      // top-left pixel of the 32 x 32 picture
    int32_t frameBase; // first walking cel of the current direction
    int32_t animFrame; // walking frame 0-3
    int32_t cel;       // cel drawn this frame
    int32_t animElapsed;
    int32_t animNow; // advanced once per unpaused update tick
    int32_t animMark;
};

// One creature as drawn this frame; the draw list is sorted by y.
struct DrawEntry {
    int32_t active;
    int32_t x, y;
    int32_t cel;
};

struct SparkleEffect {
    bool active;
    int32_t x, y;
    int32_t frame; // 0-7
    int32_t cel;
};

struct PuffEffect {
    bool active;
    int32_t x, y;
    int32_t frame; // 0-5
    int32_t cel;
};

struct PlayState {
    PlayGrid playGrid;
    int32_t countdown; // remaining time of the level
    int32_t homePhase; // home animation phase 0, 2, .., 12
    int32_t homeX;     // pixel corner of the first home cell, found anew each frame
    int32_t homeY;
    bool launching;     // the rocket is taking off
    int32_t rocketRise; // pixels the rocket has risen
    bool flameFlicker;
    int32_t cursorBlink; // 0 or 1
    int32_t tool;        // 0 eraser, 1-4 arrow up, down, left, right
    int32_t toSave;      // creatures of kinds 1-4 still to bring home
    LevelPhase phase;
    int32_t timerPulse; // 0-255, green part of the low-countdown colour
    std::array<Creature, kCreatureSlots> creatures;
    std::array<DrawEntry, kCreatureSlots> drawList;
    std::array<SparkleEffect, kSparkleCount> sparkles;
    std::array<PuffEffect, kPuffCount> puffs;
};
