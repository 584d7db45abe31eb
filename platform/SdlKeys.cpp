// SDL key symbols to platform key codes: control keys, arrows, digits (and keypad digits), letters.
#include "platform/SdlKeys.h"

#include <SDL.h>

#include "platform/KeyTable.h"

namespace korvane {

int32_t platformKeyOfSdl(int32_t sdlKey) {
    switch (sdlKey) {
        case SDLK_BACKSPACE: return kKeyBackspace;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return kKeyEnter;
        case SDLK_ESCAPE: return kKeyEscape;
        case SDLK_SPACE: return kKeySpace;
        case SDLK_LEFT: return kKeyLeft;
        case SDLK_UP: return kKeyUp;
        case SDLK_RIGHT: return kKeyRight;
        case SDLK_DOWN: return kKeyDown;
        case SDLK_F1: return kKeyF1;
        case SDLK_F2: return kKeyF2;
        case SDLK_F8: return kKeyF8;
        case SDLK_F9: return kKeyF9;
        case SDLK_SLASH: return kKeySlash;
        case SDLK_KP_0: return '0';
        default: break;
    }
    if (sdlKey >= SDLK_KP_1 && sdlKey <= SDLK_KP_9) return '1' + (sdlKey - SDLK_KP_1);
    if (sdlKey >= SDLK_0 && sdlKey <= SDLK_9) return sdlKey;
    if (sdlKey >= SDLK_a && sdlKey <= SDLK_z) return 'A' + (sdlKey - SDLK_a);
    return 0;
}

int32_t platformKeyOfControllerButton(int32_t button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return kKeyLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return kKeyRight;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return kKeyUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return kKeyDown;
        case SDL_CONTROLLER_BUTTON_A: return kKeyEnter;
        case SDL_CONTROLLER_BUTTON_B: return kKeyEscape;
        case SDL_CONTROLLER_BUTTON_START: return kKeyF2;
        default: return 0;
    }
}

}  // namespace korvane
