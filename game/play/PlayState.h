// PlayState: the play fields of the one global game record (playfield, creatures,
// tools, countdown, level course). GameState derives from it, so play code and the
// front end both read these fields as plain members of the global record.
#pragma once

struct PlayState {
};
