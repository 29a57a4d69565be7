/*
 * Creates and drives the headless play session for the play tests. StartLevel and RunScriptFile
 * each replace the session with a new PlaySession. EmptyRoom rewrites gameState into a bare walled
 * room. Tick, Run and Click feed ScriptEvents into the session one tick at a time and collect the
 * sounds started. SetTile, AddCreature and Tile work on gameState directly, without going through
 * the session.
 */
#include "PlayFixture.h"

#include "game/play/Creatures.h"
#include "game/play/PlayFrame.h"
#include "game/play/Tiles.h"

#include <fstream>

void PlayFixture::StartLevel(int level, bool harder) {
    // The old session is destroyed before the new one is built, so two sessions never exist at
    // once.
    session_.reset();
    session_ = std::make_unique<PlaySession>(PlaySessionOptions{level, harder, false});
    // One empty tick runs the level's start, so its grid and state are in place before a test
    // edits them.
    session_->Tick({});
}

void PlayFixture::EmptyRoom() {
    GameState& state = gameState;
    for (int row = 0; row < kGridRows; ++row) {
        for (int column = 0; column < kGridColumns; ++column) {
            const bool border =
                row == 0 || column == 0 || row == kGridRows - 1 || column == kGridColumns - 1;
            state.playGrid[CellIndex(column, row)] = border ? kTileWall : kTileFloor;
        }
    }
    SpawnCreatures(state);
    // Plenty still to save, so an empty room is not a won level.
    state.toSave = 99;
    state.phase = LevelPhase::Playing;
    // Marking the timers last makes periodic rules count from the end of this set-up rather than
    // from the level's first tick.
    MarkPlayTimers();
}

void PlayFixture::MarkPlayTimers() {
    for (int timer = kFirstPlayTimerIndex; timer <= kLastPlayTimerIndex; ++timer) {
        GetBoard().timers[timer].Mark();
    }
}

int PlayFixture::AddCreature(int kind, int column, int row, int dir) {
    // A negative slot means no slot of that kind is free; the EXPECT records this as a test
    // failure.
    const int slot = FreeSlotOfKind(gameState, kind);
    EXPECT_GE(slot, 0) << "no free slot of kind " << kind;
    Creature& creature = gameState.creatures[slot];
    creature.active = true;
    creature.dir = dir;
    // Positions are kept in pixels. CellToPixel gives a cell's first pixel, and the tool tests add
    // 16 to reach its middle.
    creature.x = CellToPixel(column);
    creature.y = CellToPixel(row);
    return slot;
}

void PlayFixture::SetTile(int column, int row, int code) {
    gameState.playGrid[CellIndex(column, row)] = TileCode(code);
}

int PlayFixture::Tile(int column, int row) const {
    return gameState.playGrid[CellIndex(column, row)];
}

std::vector<int> PlayFixture::Tick(std::vector<ScriptEvent> events) {
    // Each event is stamped with the session's next tick, so callers can pass events with tick 0
    // and they land on the tick about to run.
    for (ScriptEvent& event : events)
        event.tick = session_->NextTick();
    session_->Tick(events);
    return session_->Sounds();
}

std::vector<int> PlayFixture::Run(int ticks) {
    std::vector<int> sounds;
    for (int i = 0; i < ticks; ++i) {
        const std::vector<int> tick = Tick({});
        sounds.insert(sounds.end(), tick.begin(), tick.end());
    }
    return sounds;
}

std::vector<int> PlayFixture::Click(int x, int y, bool right) {
    using Kind = ScriptEvent::Kind;
    // Move and press share one tick, so the press happens at the new pointer position. The release
    // comes in a second tick, so each click takes two ticks.
    std::vector<int> sounds =
        Tick({{0, Kind::Move, x, y}, {0, right ? Kind::RightDown : Kind::LeftDown}});
    const std::vector<int> release = Tick({{0, right ? Kind::RightUp : Kind::LeftUp}});
    sounds.insert(sounds.end(), release.begin(), release.end());
    return sounds;
}

// Unlike StartLevel, this runs no empty first tick, so the script's events start at tick 0 of the
// new session.
void PlayFixture::RunScriptFile(const std::string& path, int level, int maxTicks) {
    std::ifstream file(path);
    // An ASSERT in a void helper only returns from the helper; the calling test goes on and must
    // not rely on the run having happened.
    ASSERT_TRUE(file) << path;
    std::string error;
    const auto events = ParsePlayScript(file, error);
    ASSERT_TRUE(events) << error;
    session_.reset();
    session_ = std::make_unique<PlaySession>(PlaySessionOptions{level, false, false});
    // maxTicks bounds the run; the last argument is a callback on the session that does nothing
    // here.
    RunPlayScript(*session_, *events, maxTicks, [](PlaySession&) {});
}
