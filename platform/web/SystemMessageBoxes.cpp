// A page has only alert and confirm, which stop the page while they wait and look like the
// browser, not the game: the application draws its boxes in the canvas instead.
#include "platform/MessageBox.h"

namespace Quilo {

bool SystemMessageBoxesExist() {
    return false;
}

} // namespace Quilo
