// In a browser the opener is the browser itself: an address opens in a new tab, and the
// launch has succeeded or failed (a blocked pop-up) by the time Start returns.
#include "platform/UrlOpener.h"

#include <cstdio>
#include <emscripten.h>
#include <emscripten/threading.h>

namespace Quilo {

UrlOpener::UrlOpener(std::string program) : program_(std::move(program)) {}

UrlOpener::~UrlOpener() = default;

bool UrlOpener::Start(const std::string& url) {
    state_ = State::Failed;
    if (!IsOpenableUrl(url)) {
        std::fprintf(stderr, "Refusing to open the address \"%s\"\n", url.c_str());
        return false;
    }
    // "noopener": the new tab gets no handle on the game's page, and window.open then
    // answers null whether the tab opened or not; only a page without windows fails.
    const int opened = MAIN_THREAD_EM_ASM_INT(
        {
            try {
                window.open(UTF8ToString($0), "_blank", "noopener");
                return 1;
            } catch (error) {
                return 0;
            }
        },
        url.c_str());
    state_ = opened ? State::Succeeded : State::Failed;
    return opened != 0;
}

UrlOpener::State UrlOpener::Poll() {
    return state_;
}

} // namespace Quilo
