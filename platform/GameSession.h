// The application's life under a backend: created, given its display and size, and taken apart after
// its run returns.
#pragma once
#include <vector>

#include "platform/PlatformHost.h"
#include "platform/Script.h"
#include "platform/WindowProcedure.h"
#include "runtime/Host.h"
#include "scene/Viewport.h"

namespace korvane {

// Makes the application object.
using ApplicationFactory = Ref<Viewport> (*)();

class GameSession {
public:
    // Creates the display and the application and hands it the display and its size.
    GameSession(WindowProcedure& procedure, ApplicationFactory makeApplication);
    // Takes the application's tree apart and releases it.
    ~GameSession();

    Viewport* application() { return m_application; }

private:
    WindowProcedure& m_procedure;
    Ref<Vdisplay> m_display;
    Ref<Viewport> m_application;
};

// After the game: the sound stops; the run's last frame, shots and sound file are written, the host is uninstalled and
// the runtime's tables released. False when an output could not be written.
bool endRun(PlatformHost& host, WindowProcedure& procedure, int64_t elapsedMs);

// A run's start: its outputs opened, its script set and the host installed; false, with a line printed,
// when an output cannot be written.
bool beginRun(PlatformHost& host, WindowProcedure& procedure, std::vector<ScriptEvent> script);

// The whole run on the calling thread, for backends whose paints complete at once (headless): the run is
// begun, the game runs and the run is ended. The exit status.
int runOnCallingThread(PlatformHost& host, WindowProcedure& procedure, std::vector<ScriptEvent> script,
                       ApplicationFactory makeApplication);

}  // namespace korvane
