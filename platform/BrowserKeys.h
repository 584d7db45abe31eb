// The browser's key codes (KeyboardEvent.keyCode) as the platform key codes the game's translation expects.
#pragma once
#include <cstdint>

namespace korvane {

// KeyboardEvent.location: which of a pair of keys (Shift, Ctrl, Alt) was pressed.
constexpr int32_t kBrowserKeyRight = 2;

// The platform key of a browser key code (and the key's location); 0 for keys the game does not know.
// Besides the handhelds' keys this gives the desktop's bindable ones: Tab, the Shifts, F3 to F10, the
// navigation keys and the punctuation.
int32_t platformKeyOfBrowser(int32_t keyCode, int32_t location = 0);

// Whether the browser's own handling of the key (scrolling, going back, help, search, moving the focus)
// must not happen. Keys that also type a character the game reads (digits, letters) keep it, or the
// character would be lost.
bool blocksBrowserDefault(int32_t keyCode);

}  // namespace korvane
