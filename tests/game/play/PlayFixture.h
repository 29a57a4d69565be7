// PlayFixture: a headless play session for the play tests. StartLevel runs a level's
// first tick; EmptyRoom then replaces the level by a walled room with no creatures, in
// the Playing phase with the play timers just marked, so a test can lay out exactly the
// tiles and creatures it needs. Ticks run the real board (one update and one drawn frame
// each); a creature step happens on every second tick.
#pragma once

#include "game/Board.h"
#include "game/GameState.h"
#include "game/play/PlaySession.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

class PlayFixture : public ::testing::Test {
  protected:
    void StartLevel(int level, bool harder = false);
    void EmptyRoom();
    // Puts a creature of `kind` (1-5) in the first free slot of its kind; returns the slot.
    int AddCreature(int kind, int column, int row, int dir);
    void SetTile(int column, int row, int code);
    int Tile(int column, int row) const;
    // Marks the play timers, so periodic rules start counting from now.
    void MarkPlayTimers();

    // Runs ticks with no input; returns every sound started, in order.
    std::vector<int> Run(int ticks);
    // Runs `steps` creature steps (two ticks each).
    std::vector<int> Steps(int steps) { return Run(2 * steps); }
    // One tick with these events; returns the sounds started in it.
    std::vector<int> Tick(std::vector<ScriptEvent> events);
    // Moves the pointer to (x, y) and presses the left (or right) button in one tick,
    // then releases it in the next; returns the sounds of both ticks.
    std::vector<int> Click(int x, int y, bool right = false);
    // Runs a whole script from tick 0 of a new session; returns the last tick's state.
    void RunScriptFile(const std::string& path, int level, int maxTicks);

    GameState& State() { return gameState; }
    Creature& Slot(int slot) { return gameState.creatures[slot]; }
    Board& GetBoard() { return session_->GetBoard(); }

    std::unique_ptr<PlaySession> session_;
};
