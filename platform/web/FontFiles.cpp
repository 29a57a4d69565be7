// A browser lets a page read none of the system's font files, so a program in our page
// brings its own (cmake/Web.cmake preloads them at /fonts/): the two DejaVu Sans faces that
// fontconfig gives the framework's faces (Tahoma, Arial Unicode MS) on a Debian desktop,
// so that text draws as it does on Linux. Every face name is answered with them, the
// weight choosing the file; italics are slanted from the upright face (FreeTypeFace).
#include "platform/FontFiles.h"

#include <sys/stat.h>

namespace Quilo {

std::string FindFontFile(const std::string&, bool bold, bool) {
    std::string path = bold ? "/fonts/DejaVuSans-Bold.ttf" : "/fonts/DejaVuSans.ttf";
    // A program linked without the faces (a bench) has no text, as when no face is found.
    struct stat status {};
    if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return {};
    return path;
}

} // namespace Quilo
