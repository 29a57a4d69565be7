// StateJson: the one-line JSON record of the game state after a tick, as the play
// simulator prints it and the game's --state-log writes it: screen, phase, countdown, the
// grid, creatures, sparkles and puffs, and (when given) the sounds started in the tick.
#pragma once

#include <string>
#include <vector>

struct GameState;

std::string PlayStateJson(int tick, const GameState& state, const std::vector<int>* sounds);
