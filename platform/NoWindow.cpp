// The player's backend of a build without a window (KORVANE_WINDOW off, as the cross builds that replay
// the game on other processors are): only --headless runs.
#include <cstdio>

#include "platform/Backends.h"

namespace korvane {

int runWindowed(const LaunchSettings&, std::vector<ScriptEvent>, ApplicationFactory) {
    std::fprintf(stderr, "korvane: this build has no window; run it with --headless\n");
    return 1;
}

}  // namespace korvane
