// Tiles: the art of every non-creature cel of the sprite sheet (arrows, lift tubes and
// chutes, blocks and their breaking stages, transporters, sparkles, switches, opened
// walls, converters, puffs, the clock, the home, the cursor, panel lamps, passcode
// digits and the rocket flame), drawn through a Pen so it can be drawn at any size.
#pragma once

#include "picture/Pen.h"

namespace assetgen::tiles {

void Arrow(Canvas& canvas, const Pen& pen, int dir);     // dir 1-4
void TubeBack(Canvas& canvas, const Pen& pen, int part); // 0 top, 1 middle, 2 bottom
void TubeFront(Canvas& canvas, const Pen& pen, int part);
void Chute(Canvas& canvas, const Pen& pen, int part);              // 0 entry, 1 shaft, 2 exit
void Block(Canvas& canvas, const Pen& pen, int colour, int stage); // stage 0 solid, 1-4 breaking
void Transporter(Canvas& canvas, const Pen& pen, int colour, bool exit);
void Sparkle(Canvas& canvas, const Pen& pen, int frame); // frame 0-7
void Switch(Canvas& canvas, const Pen& pen, int number); // 1-4, 0 used
void Opening(Canvas& canvas, const Pen& pen, int part);  // 0-3: codes 53-56
void Converter(Canvas& canvas, const Pen& pen, int colour);
void UsedConverter(Canvas& canvas, const Pen& pen, int stage); // 0-7
void Puff(Canvas& canvas, const Pen& pen, int frame);          // 0-5
void Clock(Canvas& canvas, const Pen& pen);
void HomeTop(Canvas& canvas, const Pen& pen, bool right);
void HomeBottom(Canvas& canvas, const Pen& pen, bool right, int phase); // phase 0-6
void Cursor(Canvas& canvas, const Pen& pen, bool bright);
void Lamp(Canvas& canvas, const Pen& pen, bool on);
void Digit(Canvas& canvas, const Pen& pen, int digit);   // 1-5
void Flame(Canvas& canvas, const Pen& pen, int flicker); // 0-1

} // namespace assetgen::tiles
