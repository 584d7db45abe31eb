// The program entry's work: options, device, directories, then the game under one of the two backends.
#pragma once
#include "platform/GameSession.h"

namespace korvane {

// Runs the program (the entry point supplies the application, so the platform never names the game) and returns its
// exit status: 0 after the game ends, 2 for a bad command line or script, 1 when the game cannot start (no display).
int runProgram(int argc, const char* const* argv, ApplicationFactory makeApplication);

}  // namespace korvane
