// ScriptedInput: a play script's pointer events (game/play/PlayScript.h) sent as SDL window
// events through the platform queue, as a player's mouse sends them, so that the game
// dispatches them (and a recording records them) as real input. `toWindow` maps a game
// position to the window's; the button events are sent where the last move went.
#pragma once

#include "game/play/PlayScript.h"

#include <SDL2/SDL.h>

#include <functional>

namespace Quilo::testing {

using ToWindow = std::function<SDL_Point(int gameX, int gameY)>;

inline void PushMotion(SDL_Point at) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = at.x;
    event.motion.y = at.y;
    SDL_PushEvent(&event);
}

inline void PushButton(Uint8 button, bool down, SDL_Point at) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = button;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = at.x;
    event.button.y = at.y;
    SDL_PushEvent(&event);
}

// `pointer` is the game position of the last move, kept between events.
inline void PushScriptEvent(const ScriptEvent& event, SDL_Point& pointer,
                            const ToWindow& toWindow) {
    switch (event.kind) {
    case ScriptEvent::Kind::Move:
        pointer = {event.x, event.y};
        PushMotion(toWindow(pointer.x, pointer.y));
        break;
    case ScriptEvent::Kind::LeftDown:
    case ScriptEvent::Kind::LeftUp:
        PushButton(SDL_BUTTON_LEFT, event.kind == ScriptEvent::Kind::LeftDown,
                   toWindow(pointer.x, pointer.y));
        break;
    case ScriptEvent::Kind::RightDown:
    case ScriptEvent::Kind::RightUp:
        PushButton(SDL_BUTTON_RIGHT, event.kind == ScriptEvent::Kind::RightDown,
                   toWindow(pointer.x, pointer.y));
        break;
    }
}

} // namespace Quilo::testing
