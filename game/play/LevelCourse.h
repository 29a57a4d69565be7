// LevelCourse: the start of a level and its course through the level phases (intro
// banner, play against the countdown, won with the rocket taking off, or lost when time
// runs out), with the in-play displays that go with it: the home, the rocket and the
// passcode panel, the countdown, the level name and the phase banners. Winning or
// losing hands the board over to another screen by setting screen and screenEntering.
#pragma once

#include "game/play/PlayFrame.h"

// Loads the current level (1-3) into the play fields and the board's background and
// starts its intro. A level outside 1-3 is not started: the board goes back to the title.
void StartLevel(PlayFrame& frame);
// Marks the play timers and resets the counters of the level course.
void ResetPlayState(PlayFrame& frame);

void HomeStep(PlayFrame& frame);
void RocketAndCompletion(PlayFrame& frame);
void Countdown(PlayFrame& frame);
void LevelName(PlayFrame& frame);
void PhaseBanners(PlayFrame& frame);
