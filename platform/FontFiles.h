// FontFiles: the file of an installed typeface, found by its face name ("DejaVu Sans",
// "Arial") and style, for rendering through FreeType. Through fontconfig on Linux, which
// answers with its nearest substitute when the face is not installed; on Windows from the
// fonts the system has registered (per machine and per user), falling back to the face's
// regular style and then to Arial.
#pragma once

#include <string>

namespace Quilo {

// The face file that best matches the request; "" when the system knows none.
std::string FindFontFile(const std::string& faceName, bool bold, bool italics);

} // namespace Quilo
