/*
 * Asks the system whether it reports itself as a Tablet PC.
 */
#include "platform/TabletPc.h"

#include <windows.h>

namespace Quilo {

bool SystemIsTabletPc() {
    return GetSystemMetrics(SM_TABLETPC) != 0;
}

} // namespace Quilo
