// SDL's key symbols and controller buttons as the platform key codes the game's translation table expects.
#pragma once
#include <cstdint>

namespace korvane {

// The platform key code of an SDL key symbol; 0 for keys the game has no code for.
int32_t platformKeyOfSdl(int32_t sdlKey);

// The platform key of a game-controller button: the D-pad gives the arrows, A Enter, B Escape and
// Start the right soft key; 0 for the others.
int32_t platformKeyOfControllerButton(int32_t button);

}  // namespace korvane
