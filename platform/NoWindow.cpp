// The player's backend of a build without a window (KORVANE_WINDOW off, as the cross builds that replay
// the game on other processors are): only --headless runs.
#include "platform/Backends.h"
#include "runtime/Diagnostic.h"

namespace korvane {

int runWindowed(const LaunchSettings&, std::vector<ScriptEvent>, ApplicationFactory) {
    report("this build has no window; run it with --headless");
    return 1;
}

}  // namespace korvane
