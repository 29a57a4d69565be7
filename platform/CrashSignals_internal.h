// What the POSIX and Windows crash handlers (platform/CrashSignals.h) share.
#pragma once

#include "platform/CrashSignals.h"

namespace Quilo {

// For std::terminate's handler: marks the crash as an escaped exception and, when one is
// in flight, records its type, its what() text and whether it was std::bad_alloc.
void DescribeEscapedException(CrashContext& crash);

} // namespace Quilo
