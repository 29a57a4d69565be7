// TileRules: what the tiles of the playfield do to the creatures standing on them
// (breaking blocks, transporters, switches, converters, home, clocks) and the two small
// effects that go with them, sparkles and puffs. Each function is one step of the play
// pass, run once per drawn frame for the slots in slot order; they act on aligned
// creatures of kinds 1-4 (clocks on every kind) and ignore pause and the level phase.
#pragma once

#include "game/play/PlayFrame.h"

void BreakBlocks(PlayFrame& frame);
void UseTransporters(PlayFrame& frame);
void UseSwitches(PlayFrame& frame);
void UseConverters(PlayFrame& frame);
void ArriveHome(PlayFrame& frame);
void AnimateSparkles(PlayFrame& frame);
void AnimatePuffs(PlayFrame& frame);
void TakeClocks(PlayFrame& frame);
