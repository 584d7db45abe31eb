// SIGHUP (logout), SIGTERM and SIGINT end the game as Exit does, saved. The handler only records the
// signal; the backend's loop looks at it and tells the game to stop, which saves at its next frame.
#pragma once

namespace korvane {

// Signals ignored when the game starts (nohup) stay ignored.
void catchStopSignals();
// The signal that asked the game to stop, or 0.
int stopSignal();

}  // namespace korvane
