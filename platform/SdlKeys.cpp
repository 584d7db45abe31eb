// SDL key symbols to platform key codes: control keys, arrows, digits (and keypad digits), letters.
#include "platform/SdlKeys.h"

#include <SDL.h>

#include "platform/KeyTable.h"

namespace korvane {

// Keys with a named platform constant use it; other keys return literal platform codes. 0 means
// the game has no code for the key.
int32_t platformKeyOfSdl(int32_t sdlKey) {
    switch (sdlKey) {
        case SDLK_BACKSPACE: return kPlatformBackspace;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return kPlatformEnter;
        case SDLK_ESCAPE: return kPlatformEscape;
        case SDLK_SPACE: return kPlatformSpace;
        case SDLK_LEFT: return kPlatformLeft;
        case SDLK_UP: return kPlatformUp;
        case SDLK_RIGHT: return kPlatformRight;
        case SDLK_DOWN: return kPlatformDown;
        case SDLK_F1: return kPlatformF1;
        case SDLK_F2: return kPlatformF2;
        case SDLK_F8: return kPlatformF8;
        case SDLK_F9: return kPlatformF9;
        case SDLK_SLASH: return kPlatformSlash;
        case SDLK_TAB: return kPlatformTab;
        case SDLK_LSHIFT: return kPlatformLeftShift;
        case SDLK_RSHIFT: return kPlatformRightShift;
        case SDLK_LCTRL: return kPlatformLeftCtrl;
        case SDLK_RCTRL: return kPlatformRightCtrl;
        case SDLK_LALT: return kPlatformLeftAlt;
        case SDLK_RALT: return kPlatformRightAlt;
        case SDLK_F3: return 114;
        case SDLK_F4: return 115;
        case SDLK_F5: return 116;
        case SDLK_F6: return 117;
        case SDLK_F7: return 118;
        case SDLK_F10: return 121;
        case SDLK_PAGEUP: return 33;
        case SDLK_PAGEDOWN: return 34;
        case SDLK_END: return 35;
        case SDLK_HOME: return 36;
        case SDLK_INSERT: return 45;
        case SDLK_DELETE: return 46;
        case SDLK_SEMICOLON: return 186;
        case SDLK_EQUALS: return 187;
        case SDLK_COMMA: return 188;
        case SDLK_MINUS: return 189;
        case SDLK_PERIOD: return 190;
        case SDLK_BACKQUOTE: return 192;
        case SDLK_LEFTBRACKET: return 219;
        case SDLK_BACKSLASH: return 220;
        case SDLK_RIGHTBRACKET: return 221;
        case SDLK_QUOTE: return 222;
        // In SDL's numbering SDLK_KP_0 lies outside the KP_1..KP_9 range, so it needs its own
        // case.
        case SDLK_KP_0: return '0';
        default: break;
    }
    // Keypad digits give the same codes as the top row. Example: SDLK_KP_5 gives '1' + 4 = '5'.
    if (sdlKey >= SDLK_KP_1 && sdlKey <= SDLK_KP_9) return '1' + (sdlKey - SDLK_KP_1);
    // SDL's keycodes for 0..9 are the ASCII digits, so they pass through unchanged.
    if (sdlKey >= SDLK_0 && sdlKey <= SDLK_9) return sdlKey;
    // Letters map to upper case. Example: SDLK_b gives 'B'.
    if (sdlKey >= SDLK_a && sdlKey <= SDLK_z) return 'A' + (sdlKey - SDLK_a);
    return 0;
}

int32_t platformCodeOfControllerButton(int32_t button) {
    // Button numbers 0 through the D-pad's last give kPlatformPadFirst plus the number; negative
    // or higher numbers give 0.
    if (button < 0 || button > SDL_CONTROLLER_BUTTON_DPAD_RIGHT) return 0;
    return kPlatformPadFirst + button;
}

}  // namespace korvane
