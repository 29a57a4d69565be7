// A browser lets a page read none of the system's font files: the game draws with its
// bitmap fonts and the font files it brings.
#include "platform/FontFiles.h"

namespace Quilo {

std::string FindFontFile(const std::string&, bool, bool) {
    return {};
}

} // namespace Quilo
