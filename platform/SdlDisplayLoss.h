// Xlib ends the process at once when the connection to the display is lost (the X server went away):
// the game would end unsaved. The handler installed here first runs `beforeExit`, which lets the game
// thread save, then ends the process with status 1.
#pragma once
#include <functional>

namespace korvane {

// Call after the window exists (SDL sets a handler of its own when it opens the display).
void watchDisplayLoss(std::function<void()> beforeExit);

}  // namespace korvane
