// The model viewer as a screen of the frame loop.
#include "game/screens/ModelViewerScreen.h"

#include "game/App.h"

namespace korvane {

void ModelViewerScreen::enter() {
    m_viewer = m_app.viewModel(m_name, 0);
    if (!m_viewer) {
        done();
        return;
    }
    m_viewer->step(m_app, kKeyNone);
}

void ModelViewerScreen::tick(Command& command) {
    if (m_viewer && !m_viewer->step(m_app, command.takeKey())) done();
}

void ModelViewerScreen::draw(int32_t) { m_app.redraw(0, 0); }

// The backdrop comes back for the screens that follow.
void ModelViewerScreen::done() {
    m_viewer = nullptr;
    m_app.add(m_app.m_backdrop);
    m_app.m_backdrop->invalidate();
    m_app.showCampaign(1);
}

}  // namespace korvane
