// Creatures: the twenty creature slots of play (four per kind, kind 5 being the Kzubbo),
// how a level's start codes become creatures, the walking step with its blocking rules
// and collisions, lift tubes and chutes, and the depth-sorted drawing. The slots live
// in the global record (PlayState::creatures); slot i holds kind i / 4 + 1 and is number
// i % 4 within its kind.
#pragma once

#include "game/play/PlayFrame.h"
#include "game/play/PlayState.h"

constexpr int kKzubbo = 5;

constexpr int SlotKind(int slot) {
    return slot / kSlotsPerKind + 1;
}
constexpr int SlotPositionInGroup(int slot) {
    return slot % kSlotsPerKind;
}
constexpr int FirstSlotOfKind(int kind) {
    return (kind - 1) * kSlotsPerKind;
}
// First cel of a kind's row in the sprite sheet, also the first of its start codes.
constexpr int KindBase(int kind) {
    return 96 + 24 * (kind - 1);
}

// Whether `code`, tested by a creature of `kind` moving in `dir`, stops it.
bool BlocksCreature(int kind, int32_t dir, int code);
// Whether creatures at (x1, y1) and (x2, y2) touch; an inactive other never does.
bool CreaturesOverlap(int32_t x1, int32_t y1, int32_t x2, int32_t y2, bool otherActive);
// The cell a creature's movement tests ahead of it: its own cell going up or left, the
// next one going down or right. False with dir 0.
bool TestedCell(const Creature& creature, int& column, int& row);

// Clears every slot and effect, turns the grid's start codes into creatures (a fifth of
// one kind stays on the grid) and sets toSave.
void SpawnCreatures(PlayState& state);
// The first inactive slot of `kind`, or -1.
int FreeSlotOfKind(const PlayState& state, int kind);

// The creature part of a frame: the walking step when due, tubes and chutes, drawing
// in depth order, then the tube fronts over them.
void CreaturePass(PlayFrame& frame);
// One walking step of every active slot, in slot order.
void StepCreatures(PlayFrame& frame);
// Per drawn frame unless paused: lift tubes carry creatures up, chutes slide them down.
void RideTubesAndChutes(PlayFrame& frame);
// Rebuilds the draw list from the slots, sorted by y, smallest first.
void BuildDrawList(PlayState& state);
