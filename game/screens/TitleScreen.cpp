// The title screen of the start-up.
#include "game/screens/TitleScreen.h"

#include "game/App.h"

namespace korvane {

namespace {

constexpr int32_t kTitleMs = 3000;

}  // namespace

void TitleScreen::enter() { m_app.showTitle(); }

// First the loading (the frame's clock set by the title's frame), then, the title's time up, the game.
void TitleScreen::tick(Command&) {
    if (!m_loaded) {
        m_app.loadGame();
        m_loaded = true;
        return;
    }
    // Keys pressed during the title are not meant for the menu.
    m_app.dropKeys();
    if (!m_app.showRequestedModel()) m_app.showCampaign(1);
}

void TitleScreen::draw(int32_t) {
    if (m_drawn) return;
    m_app.redraw(0, 0);
    m_drawn = true;
}

int32_t TitleScreen::period() { return m_loaded ? kTitleMs : 0; }

}  // namespace korvane
