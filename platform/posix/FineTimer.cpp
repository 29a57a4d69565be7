// POSIX sleeps wake as finely as they are asked to already.
#include "platform/FineTimer.h"

namespace Quilo {

FineTimer::FineTimer() : fine_(true) {}

FineTimer::~FineTimer() = default;

} // namespace Quilo
