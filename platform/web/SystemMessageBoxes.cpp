// A page has only alert and confirm, which stop the page while they wait and look like the
// browser, not the game: the application draws its boxes in the canvas instead, and hands
// the page those it has no picture for.
#include "platform/MessageBox.h"

#include <emscripten.h>
#include <emscripten/threading.h>

namespace Quilo {

bool SystemMessageBoxesExist() {
    return false;
}

bool ShowBoxInHost(MessageBoxKind kind, const std::string& caption, const std::string& text) {
    const char* const kindName = kind == MessageBoxKind::Error     ? "error"
                                 : kind == MessageBoxKind::Warning ? "warning"
                                                                   : "information";
    // Waits for the page to take it: a fatal error's exit follows at once, and the page
    // must show the box before it hears of the end. A page of another's (no such call) or
    // none (node) leaves the text on standard error, where the application put it too.
    return MAIN_THREAD_EM_ASM_INT(
               {
                   if (!Module.zubbosMessageBox) return 0;
                   Module.zubbosMessageBox(UTF8ToString($0), UTF8ToString($1), UTF8ToString($2));
                   return 1;
               },
               kindName, caption.c_str(), text.c_str()) != 0;
}

} // namespace Quilo
