// DrawMode: how a drawing operation combines its colour with the destination.
// Any other value reaching a blit draws nothing.
#pragma once

namespace Quilo {

// The blend of drawn pixels with the destination.
enum class DrawMode : int {
    Normal = 0,   // alpha blending
    Additive = 1, // colour added and clamped at 255; destination alpha unchanged
};

} // namespace Quilo
