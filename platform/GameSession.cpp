// Start and end of the application object, the same for both backends.
#include "platform/GameSession.h"

namespace korvane {

GameSession::GameSession(Shell& shell, ApplicationFactory makeApplication) : m_shell(shell) {
    m_display = make<Vdisplay>();
    m_application = makeApplication();
    m_shell.setApplication(m_application);
    m_application->setDisplay(m_display);
    m_application->setSize(m_shell.gameWidth(), m_shell.gameHeight());
}

GameSession::~GameSession() {
    m_shell.setApplication(nullptr);
    m_application->removeAllDeep();
    m_application = nullptr;
    m_display = nullptr;
}

}  // namespace korvane
