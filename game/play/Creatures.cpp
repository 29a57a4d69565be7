/*
 * Moves and draws the creatures of play: it spawns them from the grid's start codes, walks them,
 * carries them through tubes and chutes, and draws them in depth order. Each frame CreaturePass
 * steps every active slot when the level is playing, unpaused and the step timer fires. While
 * unpaused it then runs the tube and chute rides. It always rebuilds the draw list, draws the
 * active entries, and draws the tube fronts over them. Creatures rewrite PlayState::playGrid as
 * they go: arrows are consumed or rotated, and start codes become floor at spawn. Slot order
 * decides who steps first and breaks ties in drawing.
 */
#include "game/play/Creatures.h"

#include "game/play/Tiles.h"

#include <utility>

namespace {

// Collision box offsets from a creature's position: x from 2 to 30, y from 10 to 22.
constexpr int32_t kCollisionLeft = 2;
constexpr int32_t kCollisionRight = 30;
constexpr int32_t kCollisionTop = 10;
constexpr int32_t kCollisionBottom = 22;
// The elapsed animation count must exceed this before the walk advances to the next of its four
// frames.
constexpr int32_t kAnimationPeriod = 8;
constexpr int32_t kWalkFrames = 4;
// Pixels moved per unpaused frame while riding a tube up or a chute down.
constexpr int32_t kTubeRise = 4;
constexpr int32_t kChuteFall = 2;
// Codes from KindBase to KindBase + 16 inclusive are a kind's start codes, 17 in all, and ranges
// 24 apart never overlap.
constexpr int kStartCodeSpan = 16;
// Upper bound on bubble passes in BuildDrawList; 21 is more than the 19 a 20-entry list can need.
constexpr int kMaxSortPasses = 21;

constexpr int ChuteCel(int kind) {
    return KindBase(kind) + 16;
}
// The Kzubbo's tube cel does not follow the pattern of the others.
constexpr int TubeCel(int kind) {
    return kind == kKzubbo ? 186 : KindBase(kind) + 17;
}
// Each direction from 1 to 4 owns four consecutive cels: kind 1 facing direction 3 starts at 96 +
// 4 * 2 = 104.
constexpr int32_t FrameBase(int kind, int32_t dir) {
    return KindBase(kind) + 4 * (dir - 1);
}

// Offsets 0, 4, 8 and 12 from the kind base give directions 1 to 4. For kind 2, code 128 is offset
// 8, so direction 3. Any other start code, offset 16 included, leaves the creature standing.
int32_t StartDirection(int kind, int code) {
    const int offset = code - KindBase(kind);
    if (offset % 4 == 0 && offset <= 12) return offset / 4 + 1;
    return kDirNone;
}

// A sign of -1 undoes a step; a direction of none moves nothing.
void MoveOnePixel(Creature& creature, int32_t dir, int32_t sign) {
    switch (dir) {
    case kDirUp:
        creature.y -= sign;
        break;
    case kDirDown:
        creature.y += sign;
        break;
    case kDirLeft:
        creature.x -= sign;
        break;
    case kDirRight:
        creature.x += sign;
        break;
    default:
        break;
    }
}

void StepOne(PlayFrame& frame, int slot) {
    PlayState& state = frame.state;
    Creature& creature = state.creatures[slot];
    const int kind = SlotKind(slot);
    const int column = PixelToCell(creature.x);
    const int row = PixelToCell(creature.y);

    const int underfoot = CellAt(state.playGrid, column, row);
    // An arrow is read only when the creature sits exactly on a cell, and the arrow's code serves
    // directly as the new direction. The Kzubbo turns the arrow clockwise and leaves it; any other
    // kind removes it.
    if (IsAligned(creature.x, creature.y) && IsArrow(underfoot)) {
        creature.dir = underfoot;
        if (kind == kKzubbo) {
            state.playGrid[CellIndex(column, row)] = TileCode(TurnClockwise(underfoot));
            frame.board.PlaySound(SoundId::Rotate);
        } else {
            state.playGrid[CellIndex(column, row)] = kTileFloor;
        }
    }

    // Kept apart from creature.dir, which may be reversed below, so every step back undoes the
    // direction actually moved.
    const int32_t movedDir = creature.dir;
    if (movedDir != kDirNone) {
        int testedColumn = 0;
        int testedRow = 0;
        // The cell ahead is chosen from the position before this step's pixel move.
        TestedCell(creature, testedColumn, testedRow);
        const int tested = CellAt(state.playGrid, testedColumn, testedRow);
        MoveOnePixel(creature, movedDir, 1);
        // The walking cels follow the attempted direction even when the step is undone.
        creature.frameBase = FrameBase(kind, movedDir);
        if (BlocksCreature(kind, movedDir, tested)) {
            MoveOnePixel(creature, movedDir, -1);
            creature.dir = Reverse(movedDir);
        }
        // Every creature touched pushes this one back a pixel, so a creature caught
        // between two others is pushed back twice.
        for (int other = 0; other < kCreatureSlots; ++other) {
            if (other == slot) continue;
            const Creature& them = state.creatures[other];
            if (CreaturesOverlap(creature.x, creature.y, them.x, them.y, them.active)) {
                MoveOnePixel(creature, movedDir, -1);
                // Reverse is always taken from movedDir, so several hits still leave the direction
                // reversed only once.
                creature.dir = Reverse(movedDir);
            }
        }
    }

    // The walk frame advances when animNow has moved more than 8 past the mark, which then moves
    // up to animNow.
    creature.animElapsed = creature.animNow - creature.animMark;
    if (creature.animElapsed > kAnimationPeriod) {
        creature.animMark = creature.animNow;
        creature.animFrame = (creature.animFrame + 1) % kWalkFrames;
    }
    // The direction's base plus the walk frame: base 104 with frame 2 gives cel 106.
    creature.cel = creature.frameBase + creature.animFrame;
}

void DrawTubeFronts(PlayFrame& frame) {
    for (int row = 0; row < kGridRows; ++row) {
        for (int column = 0; column < kGridColumns; ++column) {
            const int code = frame.state.playGrid[CellIndex(column, row)];
            const int x = CellToPixel(column);
            const int y = CellToPixel(row);
            if (code == kTileTubeTop)
                frame.DrawCel(kCelTubeFrontTop, x, y);
            else if (code == kTileTubeMiddle)
                frame.DrawCel(kCelTubeFrontMiddle, x, y);
            else if (code == kTileTubeBottom)
                frame.DrawCel(kCelTubeFrontBottom, x, y);
        }
    }
}

} // namespace

bool BlocksCreature(int kind, int32_t dir, int code) {
    // Exits of chutes and transporters and walls stop everyone.
    if (code == kTileChuteExit || code == kTileWall || IsTransporterExit(code)) return true;
    // A tube's top cell can only be left upwards.
    if (code == kTileTubeTop && dir != kDirUp) return true;
    // Solid blocks stop all but their own colour; the Kzubbo passes none of them and is
    // kept off the converters to colours 1 and 4.
    for (int colour = 1; colour <= 4; ++colour) {
        if (code == SolidBlock(colour) && colour != kind) return true;
    }
    return kind == kKzubbo && (code == Converter(1) || code == Converter(4));
}

// The tests are strict, so boxes that only touch don't overlap. With equal x and y2 = y1 + 12, 22
// > 22 fails, so creatures 12 or more rows apart pass; horizontally the gap is 28.
bool CreaturesOverlap(int32_t x1, int32_t y1, int32_t x2, int32_t y2, bool otherActive) {
    return otherActive && y1 + kCollisionTop < y2 + kCollisionBottom &&
           y1 + kCollisionBottom > y2 + kCollisionTop &&
           x1 + kCollisionRight > x2 + kCollisionLeft && x1 + kCollisionLeft < x2 + kCollisionRight;
}

// The return value says whether a direction is set; StepOne calls this only for a moving creature
// and ignores it.
bool TestedCell(const Creature& creature, int& column, int& row) {
    column = PixelToCell(creature.x);
    row = PixelToCell(creature.y);
    switch (creature.dir) {
    case kDirUp:
    case kDirLeft:
        return true;
    case kDirDown:
        ++row;
        return true;
    case kDirRight:
        ++column;
        return true;
    default:
        return false;
    }
}

int FreeSlotOfKind(const PlayState& state, int kind) {
    for (int slot = FirstSlotOfKind(kind); slot < FirstSlotOfKind(kind) + kSlotsPerKind; ++slot) {
        if (!state.creatures[slot].active) return slot;
    }
    return -1;
}

void SpawnCreatures(PlayState& state) {
    // Every slot is reset before spawning, so a repeated call starts from empty slots.
    state.creatures = {};
    for (int slot = 0; slot < kCreatureSlots; ++slot) {
        Creature& creature = state.creatures[slot];
        // Staggering the first walk frame by position in the group keeps creatures of one kind out
        // of step.
        creature.animFrame = SlotPositionInGroup(slot);
        // A creature that starts without a direction never sets its walking cels, so it
        // gets the facing-down ones it is first shown with.
        creature.frameBase = FrameBase(SlotKind(slot), kDirDown);
    }
    state.sparkles = {};
    state.puffs = {};

    int spawned = 0;
    for (int index = 0; index < kGridCells; ++index) {
        const int code = state.playGrid[index];
        for (int kind = 1; kind <= kCreatureKinds; ++kind) {
            if (code < KindBase(kind) || code > KindBase(kind) + kStartCodeSpan) continue;
            const int slot = FreeSlotOfKind(state, kind);
            // When all four slots of the kind are taken, the code stays on the grid unchanged.
            if (slot < 0) break;
            Creature& creature = state.creatures[slot];
            creature.active = true;
            creature.dir = StartDirection(kind, code);
            creature.x = CellToPixel(index % kGridColumns);
            creature.y = CellToPixel(index / kGridColumns);
            // KindBase + 4 is the first cel of direction 2's group, the same value FrameBase gives
            // for it.
            creature.cel = KindBase(kind) + 4;
            state.playGrid[index] = kTileFloor;
            // The Kzubbo does not count toward toSave.
            if (kind != kKzubbo) ++spawned;
            break;
        }
    }
    state.toSave = spawned;
}

void StepCreatures(PlayFrame& frame) {
    for (int slot = 0; slot < kCreatureSlots; ++slot) {
        if (frame.state.creatures[slot].active) StepOne(frame, slot);
    }
}

void RideTubesAndChutes(PlayFrame& frame) {
    PlayState& state = frame.state;
    for (int slot = 0; slot < kCreatureSlots; ++slot) {
        Creature& creature = state.creatures[slot];
        // Only creatures exactly on a multiple of 32 in x ride. A creature heading down is skipped
        // here and left to the chute pass.
        if (!creature.active || creature.dir == kDirDown || (creature.x & 31) != 0) continue;
        const int code = CellAt(state.playGrid, PixelToCell(creature.x), PixelToCell(creature.y));
        if (code < kTileTubeTop || code > kTileTubeBottom) continue;
        creature.y -= kTubeRise;
        creature.cel = TubeCel(SlotKind(slot));
        creature.dir = kDirUp;
        // The Tube sound plays on every frame the creature spends on the bottom cell, not only
        // once.
        if (code == kTileTubeBottom) frame.board.PlaySound(SoundId::Tube);
    }
    for (int slot = 0; slot < kCreatureSlots; ++slot) {
        Creature& creature = state.creatures[slot];
        if (!creature.active || (creature.x & 31) != 0) continue;
        const int code = CellAt(state.playGrid, PixelToCell(creature.x), PixelToCell(creature.y));
        if (code != kTileChuteTop && code != kTileChuteShaft) continue;
        creature.y += kChuteFall;
        creature.cel = ChuteCel(SlotKind(slot));
        creature.dir = kDirDown;
        // Chutes ignore the creature's direction; the Slide sound plays on each frame spent on the
        // chute's top cell.
        if (code == kTileChuteTop) frame.board.PlaySound(SoundId::Slide);
    }
}

void BuildDrawList(PlayState& state) {
    for (int slot = 0; slot < kCreatureSlots; ++slot) {
        const Creature& creature = state.creatures[slot];
        // Copies are sorted, so the drawing order changes without moving creatures between slots.
        state.drawList[slot] = {creature.active ? 1 : 0, creature.x, creature.y, creature.cel};
    }
    // Bubble passes keep creatures on one row in slot order.
    for (int pass = 0; pass < kMaxSortPasses; ++pass) {
        bool swapped = false;
        for (int i = 0; i + 1 < kCreatureSlots; ++i) {
            // A strict less-than swaps only a smaller y upwards, so entries with equal y keep slot
            // order. Smaller y is drawn first, and lower creatures cover those above them.
            if (state.drawList[i + 1].y < state.drawList[i].y) {
                std::swap(state.drawList[i], state.drawList[i + 1]);
                swapped = true;
            }
        }
        // Stops as soon as a pass makes no swap, the list then being sorted.
        if (!swapped) break;
    }
}

void CreaturePass(PlayFrame& frame) {
    GameState& state = frame.state;
    // Stepping waits for Playing, no pause and the step timer. Rides need only no pause, and
    // drawing happens even while paused.
    if (state.phase == LevelPhase::Playing && !state.paused &&
        TimerFires(frame.Timer(PlayTimer::CreatureStep), 1)) {
        StepCreatures(frame);
    }
    if (!state.paused) RideTubesAndChutes(frame);
    BuildDrawList(state);
    for (const DrawEntry& entry : state.drawList) {
        if (entry.active > 0) frame.DrawCel(entry.cel, entry.x, entry.y);
    }
    // Drawn last, so the tube fronts cover the creatures riding inside them.
    DrawTubeFronts(frame);
}
