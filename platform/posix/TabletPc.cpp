#include "platform/TabletPc.h"

namespace Quilo {

// X11 and Wayland know no such class of machine: a pen there is one more pointer device,
// and the game's cursor follows it like any mouse.
bool SystemIsTabletPc() {
    return false;
}

} // namespace Quilo
