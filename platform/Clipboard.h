// Clipboard: puts text on the desktop's clipboard. Needs a window of the program open
// (the clipboard is served by it, on X11 for as long as the program runs); false when
// there is no display or the system refused.
#pragma once

#include <string>

namespace Quilo {

bool SetClipboardText(const std::string& text);

} // namespace Quilo
