// SDL key symbols to platform key codes: control keys, arrows, digits (and keypad digits), letters.
#include "platform/SdlKeys.h"

#include <SDL.h>

#include "platform/KeyTable.h"

namespace korvane {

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
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return kPlatformLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return kPlatformRight;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return kPlatformUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return kPlatformDown;
        case SDL_CONTROLLER_BUTTON_A: return kPlatformEnter;
        case SDL_CONTROLLER_BUTTON_B: return kPlatformEscape;
        case SDL_CONTROLLER_BUTTON_START: return kPlatformF2;
        default: return 0;
    }
}

}  // namespace korvane
