// The desktops show message boxes of their own: our X box on X, the system's elsewhere.
#include "platform/MessageBox.h"

namespace Quilo {

bool SystemMessageBoxesExist() {
    return true;
}

bool ShowBoxInHost(MessageBoxKind, const std::string&, const std::string&) {
    return false;
}

} // namespace Quilo
