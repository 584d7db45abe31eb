// The two ways this build runs the game: headless on a virtual clock, and for a player (an SDL window on
// Linux, the page in a web browser). Each returns the program's exit status.
#pragma once
#include <vector>

#include "platform/GameSession.h"
#include "platform/Script.h"

namespace korvane {

// What the browser's backends return: the game runs on in the page's animation frames after the call, and
// its end is told to the page.
constexpr int kRunGoesOn = -1;

int runHeadless(const LaunchSettings& settings, std::vector<ScriptEvent> script, ApplicationFactory makeApplication);
int runWindowed(const LaunchSettings& settings, std::vector<ScriptEvent> script, ApplicationFactory makeApplication);

}  // namespace korvane
