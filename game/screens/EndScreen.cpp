// The end picture of a campaign.
#include "game/screens/EndScreen.h"

#include "game/App.h"
#include "game/Campaign.h"
#include "game/screens/KeyWaitScreen.h"

namespace korvane {

namespace {

constexpr uint32_t kBlack = 0xFF000000;
constexpr int32_t kEndPicture = 43;
constexpr int32_t kVictoryPicture = 44;
constexpr int32_t kNoLimitMs = 0x7FFFFFFF;

}  // namespace

// The overlay lies over the picture at the same place and scale.
void EndScreen::enter() {
    m_app.setFill(kBlack);
    m_picture = make<Vsprite>();
    m_picture->setPicture(m_app.m_pictures, kEndPicture);
    if (campaignWon(m_app.m_side, m_app.m_battle->m_missionColumn)) {
        Ref<Vsprite> overlay = make<Vsprite>();
        overlay->setPicture(m_app.m_pictures, kVictoryPicture);
        m_picture->add(overlay);
    }
    m_app.add(m_picture);
    m_app.playSound(literal("music3"));
    m_app.fitPicture(m_picture);
    m_app.waitKey(kNoLimitMs, "end");
}

void EndScreen::draw(int32_t) { m_app.redraw(0, 0); }

void EndScreen::layout() { m_app.fitPicture(m_picture); }

void EndScreen::resume(int32_t key) {
    if (key == kWaitOver && m_app.isRunning()) {
        m_app.waitKey(kNoLimitMs, "end");
        return;
    }
    discardTree(m_picture);
    m_picture = nullptr;
    m_app.m_pictures->dropPicture(kEndPicture);
    m_app.m_pictures->dropPicture(kVictoryPicture);
    m_app.setFill(0);
    m_app.setFront(0);
    m_app.showCampaign(1);
}

}  // namespace korvane
