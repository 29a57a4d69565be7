// PlayJson: the simulator's one-line JSON record of the play state after a tick.
#pragma once

#include <string>
#include <vector>

struct GameState;

std::string PlayStateJson(int tick, const GameState& state, const std::vector<int>& sounds);
