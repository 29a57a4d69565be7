// Overlays: the small pictures the game draws over others to mark things: the hover
// oval under front-end buttons, the blinking ring on the level map, the panel-button
// highlight, the rocket of a won level and the four banners of play. Their sizes are
// set by where the game draws them, so each centres on what it marks:
//   Oval   192 x 122, drawn at (button left - 32, 652) over a 128 x 44 button at y 691;
//   Ring    96 x  96, drawn at a map stop's marker position, the stop at its centre;
//   Button 192 x  96, drawn at (798, top - 32) over a 96 x 32 panel button at x 846;
//   Rocket  64 x 112, drawn 80 pixels above the 64 x 64 home, standing on its top half;
//   Banners 448 x 512, four 448 x 128 cels drawn at (160, 320), centred on the grid.
#pragma once

#include "picture/Canvas.h"

namespace assetgen {

Canvas MakeOval();
Canvas MakeRing();
Canvas MakeButtonHighlight();
Canvas MakeRocket();
Canvas MakeBanners();

} // namespace assetgen
