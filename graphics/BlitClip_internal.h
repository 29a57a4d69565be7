// The clipping of one blit, shared by the software blitter and the 3-D device's blit so
// that both draw the same part of the source at the same place. Internal to the graphics
// layer.
#pragma once

#include "graphics/Rect.h"

namespace Quilo::detail {

struct ClippedBlit {
    Rect from; // the part of the source drawn
    Rect to;   // where it lands, the same size
};

// Drawing srcRect of a source sourceWidth x sourceHeight at (x, y) on a target
// targetWidth x targetHeight: srcRect is cut to the source, then the destination to the
// target. Mirrored, each row of srcRect is read right to left, so the part's right edge
// lands where srcRect's right edge would and a cut on the left of the destination is a cut
// on the right of the source. False when nothing is drawn.
inline bool ClipBlit(const Rect& srcRect, int sourceWidth, int sourceHeight, int x, int y,
                     int targetWidth, int targetHeight, bool mirrored, ClippedBlit& out) {
    Rect from = srcRect.Intersection({0, 0, sourceWidth, sourceHeight});
    const int toX =
        mirrored ? x + (srcRect.x + srcRect.width) - (from.x + from.width) : x + from.x - srcRect.x;
    const Rect to{toX, y + from.y - srcRect.y, from.width, from.height};
    const Rect clipped = to.Intersection({0, 0, targetWidth, targetHeight});
    if (from.IsEmpty() || clipped.IsEmpty()) return false;
    from.x += mirrored ? (to.x + to.width) - (clipped.x + clipped.width) : clipped.x - to.x;
    from.y += clipped.y - to.y;
    from.width = clipped.width;
    from.height = clipped.height;
    out = {from, clipped};
    return true;
}

} // namespace Quilo::detail
