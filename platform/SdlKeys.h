// SDL's key symbols and controller buttons as the platform key codes the game's translation table expects.
#pragma once
#include <cstdint>

namespace korvane {

// The platform key code of an SDL key symbol; 0 for keys the game has no code for.
int32_t platformKeyOfSdl(int32_t sdlKey);

// The platform code of a game-controller button (kPlatformPadFirst + SDL's button number); 0 for those
// beyond the D-pad.
int32_t platformCodeOfControllerButton(int32_t button);

}  // namespace korvane
