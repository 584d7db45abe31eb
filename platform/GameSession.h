// The application's life under a backend: created, given its display and size, and taken apart after
// its run returns.
#pragma once
#include "platform/Shell.h"
#include "runtime/Host.h"
#include "scene/Viewport.h"

namespace korvane {

// Makes the application object.
using ApplicationFactory = Ref<Viewport> (*)();

class GameSession {
public:
    // Creates the display and the application and hands it the display and its size.
    GameSession(Shell& shell, ApplicationFactory makeApplication);
    // Takes the application's tree apart and releases it.
    ~GameSession();

    Viewport* application() { return m_application; }

private:
    Shell& m_shell;
    Ref<Vdisplay> m_display;
    Ref<Viewport> m_application;
};

}  // namespace korvane
