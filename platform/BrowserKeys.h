// The browser's key codes (KeyboardEvent.keyCode) as the platform key codes the game's translation expects.
#pragma once
#include <cstdint>

namespace korvane {

// The platform key of a browser key code; 0 for keys the game does not know.
int32_t platformKeyOfBrowser(int32_t keyCode);

// Whether the browser's own handling of the key (scrolling, going back, help, search) must not happen.
// Keys that also type a character the game reads (digits, letters) keep it, or the character would be lost.
bool blocksBrowserDefault(int32_t keyCode);

}  // namespace korvane
