// No X server in a browser: message boxes are not X windows there.
#include "platform/X11Window_internal.h"

namespace Quilo::detail {

std::optional<int> ShowXMessageBox(SDL_Window*, const std::string&, const std::string&,
                                   const std::vector<BoxButton>&, int,
                                   const std::function<bool()>&) {
    return std::nullopt;
}

} // namespace Quilo::detail
