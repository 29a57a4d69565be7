/*
 * Translates an SDL key code into the program's virtual key code. Contiguous SDL ranges (letters,
 * digits, F1 to F12, keypad 1 to 9) are shifted by an offset, and every other known key goes
 * through one switch. Left and right modifier keys fold into a single code, and anything unlisted
 * gives 0.
 */
#include "platform/SdlKeys.h"

#include "platform/VirtualKeys.h"

namespace Quilo::detail {

int VirtualKeyFromSdl(SDL_Keycode key) {
    // SDL letter codes are lower-case ASCII, so 'c' maps to 'A' + 2, the upper-case 'C' that the
    // virtual codes use.
    if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
    // F3 gives kVkF1 + 2 = 0x72.
    if (key >= SDLK_F1 && key <= SDLK_F12) return kVkF1 + (key - SDLK_F1);
    // Keypad 0 follows keypad 9 in SDL's order instead of coming before 1, so this range starts at
    // 1 and keypad 0 has its own case below. Keypad 5 gives 0x60 + 1 + 4 = 0x65.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return kVkNumpad0 + 1 + (key - SDLK_KP_1);
    switch (key) {
    case SDLK_BACKSPACE:
        return kVkBack;
    case SDLK_TAB:
        return kVkTab;
    case SDLK_RETURN:
    // Both Enter keys report the same code, so the keypad's cannot be told apart from the main
    // one.
    case SDLK_KP_ENTER:
        return kVkReturn;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return kVkShift;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return kVkControl;
    case SDLK_LALT:
    case SDLK_RALT:
        return kVkMenu;
    case SDLK_PAUSE:
        return kVkPause;
    case SDLK_CAPSLOCK:
        return kVkCapital;
    case SDLK_ESCAPE:
        return kVkEscape;
    case SDLK_SPACE:
        return kVkSpace;
    case SDLK_PAGEUP:
        return kVkPrior;
    case SDLK_PAGEDOWN:
        return kVkNext;
    case SDLK_END:
        return kVkEnd;
    case SDLK_HOME:
        return kVkHome;
    case SDLK_LEFT:
        return kVkLeft;
    case SDLK_UP:
        return kVkUp;
    case SDLK_RIGHT:
        return kVkRight;
    case SDLK_DOWN:
        return kVkDown;
    case SDLK_INSERT:
        return kVkInsert;
    case SDLK_DELETE:
        return kVkDelete;
    case SDLK_KP_0:
        return kVkNumpad0;
    case SDLK_KP_MULTIPLY:
        return kVkMultiply;
    case SDLK_KP_PLUS:
        return kVkAdd;
    case SDLK_KP_MINUS:
        return kVkSubtract;
    case SDLK_KP_PERIOD:
        return kVkDecimal;
    case SDLK_KP_DIVIDE:
        return kVkDivide;
    // Punctuation keeps the codes of a US keyboard layout.
    case SDLK_SEMICOLON:
        return 0xBA;
    case SDLK_EQUALS:
        return 0xBB;
    case SDLK_COMMA:
        return 0xBC;
    case SDLK_MINUS:
        return 0xBD;
    case SDLK_PERIOD:
        return 0xBE;
    case SDLK_SLASH:
        return 0xBF;
    case SDLK_BACKQUOTE:
        return 0xC0;
    case SDLK_LEFTBRACKET:
        return 0xDB;
    case SDLK_BACKSLASH:
        return 0xDC;
    case SDLK_RIGHTBRACKET:
        return 0xDD;
    case SDLK_QUOTE:
        return 0xDE;
    default:
        return 0;
    }
}

} // namespace Quilo::detail
