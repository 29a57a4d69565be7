// TabletPc: whether the system says it is a pen-driven tablet PC. There the pen moves the
// system's own cursor, which a cursor drawn by the game would only trail behind.
#pragma once

namespace Quilo {

bool SystemIsTabletPc();

} // namespace Quilo
