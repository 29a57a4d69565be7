// The page calls zubbos_web_page_closing on pagehide. SDL tells the program of a closing page
// on beforeunload (SDL_APP_TERMINATING, which Window::SetEndingNowHandler hears), but a
// browser skips beforeunload where it closes a page by force or discards a hidden tab, and
// pagehide comes in those cases too: the same word is passed on, so the program saves what
// it keeps before the page copies its files away. Hearing it twice does no harm.
#include <SDL2/SDL.h>
#include <emscripten.h>

extern "C" EMSCRIPTEN_KEEPALIVE void zubbos_web_page_closing() {
    SDL_Event ending{};
    ending.type = SDL_APP_TERMINATING;
    SDL_PushEvent(&ending);
}
