// Where the prompt of a screen that waits for a key stands.
#pragma once
#include <cstdint>

#include "scene/Vsprite.h"

namespace korvane {

// On the handhelds centred 4 pixels above the bottom edge, at its own size. On the desktop at the interface's
// scale in the bottom right-hand corner, where a picture that fills the screen's height keeps its middle and
// its lettering clear.
void placeKeyPrompt(Vsprite* prompt, int32_t screenWidth, int32_t screenHeight);

}  // namespace korvane
