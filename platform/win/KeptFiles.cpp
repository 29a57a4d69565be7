#include "platform/KeptFiles.h"

namespace Quilo {

void KeepSavedFiles() {}

} // namespace Quilo
