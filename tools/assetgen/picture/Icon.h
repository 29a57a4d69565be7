// Icon: the game's desktop icon, a red Zubbo walking towards the viewer over a night-sky
// tile with a small arrow tile at its feet, drawn at any square size (the installed
// icon theme sizes are drawn separately, so small ones stay sharp).
#pragma once

#include "picture/Canvas.h"

namespace assetgen {

Canvas MakeIcon(int size);

} // namespace assetgen
