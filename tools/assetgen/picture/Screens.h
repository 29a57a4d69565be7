// Screens: the full-screen (1024 x 768) pictures of the front end. Labels and art sit
// where the game tests its buttons and draws its own text:
//   Title: five buttons with left edges 64, 256, 448, 640, 832 in the bottom row;
//   Options: a backdrop for the game's text lines (baselines 76, 174, 240, 460), the
//     digit keypad at y 480 (x 366 + 64 k), the entry box at (398, 528) and its CLEAR
//     button (470, 570, 80 x 26), all centred on x 510, BACK at 448;
//   Help, Credits: BACK at 448; EndGame: its one button at 448;
//   Select: the 20-stop route with stops centred 48 pixels in from the marker positions.
#pragma once

#include "picture/Canvas.h"

namespace assetgen {

Canvas MakePublisher();
Canvas MakeTitle();
Canvas MakeOptions();
Canvas MakeHelp();
Canvas MakeCredits();
Canvas MakeSelect();
Canvas MakeEndGame();

} // namespace assetgen
