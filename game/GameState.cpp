/*
 * Defines the single global GameState, with every field at its member default.
 */
#include "game/GameState.h"

GameState gameState;
