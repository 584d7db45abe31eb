// SDL's key symbols as the platform key codes the game's translation table expects.
#pragma once
#include <cstdint>

namespace korvane {

// The platform key code of an SDL key symbol; 0 for keys the game has no code for.
int32_t platformKeyOfSdl(int32_t sdlKey);

}  // namespace korvane
