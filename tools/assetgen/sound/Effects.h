// Effects: the short sound effects and the start-up jingle, each synthesised from a few
// voices. Every function returns a peak-normalised buffer long enough for its release and
// echo tails; the mastering stage (Mastering.h) sets its final level. None can fail.
#pragma once

#include "sound/Synth.h"

namespace assetgen::effects {

StereoBuffer BreakBlock();
StereoBuffer Click();
StereoBuffer Complete();
StereoBuffer EggHatch();
StereoBuffer Home(int colour); // colour 1..4: a rising chime, higher for each colour
StereoBuffer Kzubbo();
StereoBuffer KRotate();
StereoBuffer Launch();
StereoBuffer LetsDoIt();
StereoBuffer Pop();
StereoBuffer Prompt();
StereoBuffer Put();
StereoBuffer Select();
StereoBuffer Slide();
StereoBuffer Time();
StereoBuffer Transport();
StereoBuffer Tube();

} // namespace assetgen::effects
