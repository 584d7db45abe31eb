// A headless run on Linux: the whole game on the virtual clock, on the calling thread.
#include "platform/Backends.h"
#include "platform/HeadlessHost.h"
#include "platform/StopSignals.h"

namespace korvane {

int runHeadless(const LaunchSettings& settings, std::vector<ScriptEvent> script, ApplicationFactory makeApplication) {
    catchStopSignals();
    HeadlessHost host(settings);
    return runOnCallingThread(host, host.procedure(), std::move(script), makeApplication);
}

}  // namespace korvane
