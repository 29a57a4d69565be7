/*
 * Applies what tiles do to the creatures on them, one rule per function. Each rule walks the
 * creature slots in order, reads the cell under an active creature, then rewrites the cell or the
 * creature, plays a sound and may start a sparkle or puff. Several-stage changes (breaking blocks,
 * fading used converters, sparkle and puff frames) move one stage each time their own play timer
 * fires, independent of any creature. Shared state is the playfield grid, the creature slots, the
 * effect records, the countdown and the count still to save.
 */
#include "game/play/TileRules.h"

#include "game/play/Creatures.h"
#include "game/play/Levels.h"
#include "game/play/Tiles.h"

#include <algorithm>

namespace {

// Slots below the first kKzubbo slot are the coloured creatures the colour rules loop over.
constexpr int kColourSlots = FirstSlotOfKind(kKzubbo);
constexpr int32_t kBreakingPeriod = 15;
constexpr int32_t kEffectPeriod = 10;
constexpr int32_t kConverterFadePeriod = 15;
constexpr int32_t kSparkleLastFrame = 7;
constexpr int32_t kPuffLastFrame = 5;
constexpr int32_t kPuffRisePerFrame = 4;
constexpr int32_t kCountdownCap = 99;

// The first sparkle record of a colour; each colour has three.
constexpr int SparkleOfColour(int colour) {
    // Colour 1 uses sparkles 0-2 and colour 4 uses 9-11, filling all twelve records.
    return 3 * (colour - 1);
}
// First and last breaking stage of a colour's block.
constexpr int FirstBreakingStage(int colour) {
    // SolidBlock(colour) is 11 + 5 * (colour - 1); for colour 2 the solid block is 16 and its
    // breaking stages are 17-20.
    return SolidBlock(colour) + 1;
}
constexpr int LastBreakingStage(int colour) {
    return SolidBlock(colour) + 4;
}

// The code under an aligned active creature, or -1 when the slot is not one to act on.
int CodeUnderAligned(const PlayState& state, int slot) {
    // -1 matches no tile code and fails every range check below, so callers can test the result
    // directly.
    const Creature& creature = state.creatures[slot];
    if (!creature.active || !IsAligned(creature.x, creature.y)) return -1;
    return CellAt(state.playGrid, PixelToCell(creature.x), PixelToCell(creature.y));
}

void SetCell(PlayGrid& grid, int column, int row, TileCode code) {
    // Writes outside the grid are dropped, so an opening at the edge writes only its in-grid half.
    if (InGrid(column, row)) grid[CellIndex(column, row)] = code;
}

void StartSparkle(SparkleEffect& sparkle, int32_t x, int32_t y) {
    sparkle.active = true;
    sparkle.x = x;
    sparkle.y = y;
}

// Every breaking cell moves one stage per call: colour 1 goes 12, 13, 14, 15, then floor, four
// timer firings after it starts to break.
void AdvanceBreakingStages(PlayGrid& grid) {
    for (TileCode& code : grid) {
        for (int colour = 1; colour <= 4; ++colour) {
            if (code < FirstBreakingStage(colour) || code > LastBreakingStage(colour)) continue;
            code = code == LastBreakingStage(colour) ? kTileFloor : TileCode(code + 1);
            break;
        }
    }
}

// A used converter takes eight firings, 62 through 69, before it becomes floor.
void AdvanceUsedConverters(PlayGrid& grid) {
    for (TileCode& code : grid) {
        if (code < kTileUsedConverter || code > kTileUsedConverterLast) continue;
        code = code == kTileUsedConverterLast ? kTileFloor : TileCode(code + 1);
    }
}

// One stage of every running sparkle or puff; past its last stage an effect ends.
template <typename Effects> void AdvanceEffects(Effects& effects, int32_t lastFrame, int firstCel) {
    for (auto& effect : effects) {
        if (!effect.active) continue;
        if (++effect.frame > lastFrame) {
            effect.frame = 0;
            effect.active = false;
        }
        effect.cel = firstCel + effect.frame;
    }
}

} // namespace

// Unlike the other rules, this one uses the cell TestedCell reports, not the aligned cell under
// the creature.
void BreakBlocks(PlayFrame& frame) {
    PlayState& state = frame.state;
    for (int slot = 0; slot < kColourSlots; ++slot) {
        const Creature& creature = state.creatures[slot];
        int column = 0;
        int row = 0;
        if (!creature.active || !TestedCell(creature, column, row)) continue;
        const int colour = SlotKind(slot);
        // Only the block of the creature's own colour starts to break.
        if (CellAt(state.playGrid, column, row) != SolidBlock(colour)) continue;
        SetCell(state.playGrid, column, row, TileCode(FirstBreakingStage(colour)));
        frame.board.PlaySound(SoundId::BreakBlock);
    }
    // Stages advance on their own timer, so a block that just started may reach its second stage
    // at once.
    if (TimerFires(frame.Timer(PlayTimer::BlockBreaking), kBreakingPeriod)) {
        AdvanceBreakingStages(state.playGrid);
    }
}

// The entrance must be the creature's own colour. With no exit of that colour on the grid only the
// sound plays.
void UseTransporters(PlayFrame& frame) {
    PlayState& state = frame.state;
    for (int slot = 0; slot < kColourSlots; ++slot) {
        const int colour = SlotKind(slot);
        if (CodeUnderAligned(state, slot) != TransporterEntrance(colour)) continue;
        frame.board.PlaySound(SoundId::Transport);
        Creature& creature = state.creatures[slot];
        // With several exits the creature hops through all of them in index order and
        // ends on the last.
        for (int index = 0; index < kGridCells; ++index) {
            if (state.playGrid[index] != TransporterExit(colour)) continue;
            const int32_t exitX = CellToPixel(index % kGridColumns);
            const int32_t exitY = CellToPixel(index / kGridColumns);
            // After the first hop the first sparkle starts at the previous exit, so only the last
            // hop's pair stays visible.
            StartSparkle(state.sparkles[SparkleOfColour(colour)], creature.x, creature.y);
            StartSparkle(state.sparkles[SparkleOfColour(colour) + 1], exitX, exitY);
            creature.x = exitX;
            creature.y = exitY;
            const int position = SlotPositionInGroup(slot);
            // Positions 0 and 2 of a group leave going right, 1 and 3 going down.
            creature.dir = position == 0 || position == 2 ? kDirRight : kDirDown;
        }
    }
}

void UseSwitches(PlayFrame& frame) {
    GameState& state = frame.state;
    for (int slot = 0; slot < kColourSlots; ++slot) {
        const int code = CodeUnderAligned(state, slot);
        // Switch codes 47-50 are switches 1-4: code 49 asks for switch 3's opening.
        if (code < kTileSwitchFirst || code > kTileSwitchLast) continue;
        const Creature& creature = state.creatures[slot];
        const int column = PixelToCell(creature.x);
        const int row = PixelToCell(creature.y);
        // The switch becomes used even when the level has no opening for it, so it fires once.
        SetCell(state.playGrid, column, row, kTileUsedSwitch);
        const auto opening = FindSwitchOpening(state.level, code - kTileSwitchFirst + 1);
        if (!opening) continue;
        if (opening->vertical) {
            SetCell(state.playGrid, opening->column, opening->row, kTileOpenTop);
            SetCell(state.playGrid, opening->column, opening->row + 1, kTileOpenBottom);
        } else {
            SetCell(state.playGrid, opening->column, opening->row, kTileOpenLeft);
            SetCell(state.playGrid, opening->column + 1, opening->row, kTileOpenRight);
        }
        // Pop plays only when an opening was written.
        frame.board.PlaySound(SoundId::Pop);
    }
}

void UseConverters(PlayFrame& frame) {
    PlayState& state = frame.state;
    for (int slot = 0; slot < kColourSlots; ++slot) {
        const int code = CodeUnderAligned(state, slot);
        if (code < kTileConverterFirst || code > kTileConverterLast) continue;
        Creature& creature = state.creatures[slot];
        SetCell(state.playGrid, PixelToCell(creature.x), PixelToCell(creature.y),
                kTileUsedConverter);
        creature.active = false;
        // Converter codes 57-60 give target colours 1-4: code 59 hatches colour 3.
        const int target = code - kTileConverterFirst + 1;
        const int newSlot = FreeSlotOfKind(state, target);
        // The old creature is removed and the cell used up even with no free slot; then nothing
        // hatches and only the sound plays.
        if (newSlot >= 0) {
            // The new creature keeps the rest of its slot's old fields; its cel follows at
            // its next step.
            Creature& hatched = state.creatures[newSlot];
            hatched.active = true;
            hatched.dir = creature.dir;
            // The creature was aligned, so these equal its own x and y.
            hatched.x = creature.x & ~31;
            hatched.y = creature.y & ~31;
            // One puff per target colour; a second hatch of the same colour restarts that colour's
            // puff.
            PuffEffect& puff = state.puffs[target - 1];
            puff.active = true;
            puff.x = hatched.x;
            puff.y = hatched.y;
        }
        frame.board.PlaySound(SoundId::EggHatch);
    }
    if (TimerFires(frame.Timer(PlayTimer::UsedConverters), kConverterFadePeriod)) {
        AdvanceUsedConverters(state.playGrid);
    }
}

void ArriveHome(PlayFrame& frame) {
    PlayState& state = frame.state;
    for (int slot = 0; slot < kColourSlots; ++slot) {
        if (CodeUnderAligned(state, slot) != kTileHome) continue;
        Creature& creature = state.creatures[slot];
        creature.active = false;
        // toSave never drops below zero.
        if (state.toSave > 0) --state.toSave;
        const int colour = SlotKind(slot);
        // Positions 0 and 3 share the colour's first sparkle.
        constexpr int kSparkleByPosition[kSlotsPerKind] = {0, 1, 2, 0};
        StartSparkle(
            state.sparkles[SparkleOfColour(colour) + kSparkleByPosition[SlotPositionInGroup(slot)]],
            creature.x, creature.y);
        // Colour 3 plays Home1 + 2.
        frame.board.PlaySound(static_cast<SoundId>(static_cast<int>(SoundId::Home1) + colour - 1));
    }
}

void AnimateSparkles(PlayFrame& frame) {
    PlayState& state = frame.state;
    if (TimerFires(frame.Timer(PlayTimer::Sparkles), kEffectPeriod)) {
        AdvanceEffects(state.sparkles, kSparkleLastFrame, kCelSparkleFirst);
    }
    // Every active sparkle is drawn each frame; only the stage waits for the timer.
    for (const SparkleEffect& sparkle : state.sparkles) {
        if (sparkle.active) frame.DrawCel(sparkle.cel, sparkle.x, sparkle.y);
    }
}

void AnimatePuffs(PlayFrame& frame) {
    PlayState& state = frame.state;
    if (TimerFires(frame.Timer(PlayTimer::Puffs), kEffectPeriod)) {
        AdvanceEffects(state.puffs, kPuffLastFrame, kCelPuffFirst);
    }
    // A puff rises a little with every stage.
    for (const PuffEffect& puff : state.puffs) {
        // At frame 5 a puff is drawn 20 pixels above where it started.
        if (puff.active) frame.DrawCel(puff.cel, puff.x, puff.y - kPuffRisePerFrame * puff.frame);
    }
}

void TakeClocks(PlayFrame& frame) {
    GameState& state = frame.state;
    // Clocks act on all twenty slots, kind 5 included.
    for (int slot = 0; slot < kCreatureSlots; ++slot) {
        if (CodeUnderAligned(state, slot) != kTileClock) continue;
        const Creature& creature = state.creatures[slot];
        SetCell(state.playGrid, PixelToCell(creature.x), PixelToCell(creature.y), kTileFloor);
        // A kKzubbo clears the clock with no time gained; other kinds add clockBonus, capped so 95
        // plus 10 gives 99.
        if (SlotKind(slot) == kKzubbo) {
            frame.board.PlaySound(SoundId::Rotate);
        } else {
            state.countdown = std::min(state.countdown + state.clockBonus, kCountdownCap);
            frame.board.PlaySound(SoundId::Time);
        }
    }
}
