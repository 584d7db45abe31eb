// The end picture of a campaign.
#include "game/screens/EndScreen.h"


#include "game/App.h"
#include "game/Campaign.h"
#include "game/KeyPrompt.h"
#include "game/TextPanel.h"
#include "game/screens/KeyWaitScreen.h"
#include "game/screens/ResultScreen.h"

namespace korvane {

namespace {

constexpr uint32_t kBlack = 0xFF000000;
constexpr int32_t kEndPicture = 43;
constexpr int32_t kVictoryPicture = 44;
// The largest int32_t value, passed as the limit of each key wait.
constexpr int32_t kNoLimitMs = 0x7FFFFFFF;
// The winning side's insignia under the victory overlay's word, in picture pixels.
constexpr int32_t kEndFlagX = 160;
constexpr int32_t kEndFlagY = 104;
// A 2x scale in fixed point.
constexpr int32_t kEndFlagScale = 2 * kFixedOne;
constexpr int32_t kInsigniaSize = 20;

}  // namespace

// The overlay lies over the picture at the same place and scale.
void EndScreen::enter() {
    App& app = m_app;
    app.setFill(kBlack);
    m_won = campaignWon(app.m_side, app.m_battle->m_missionColumn);
    m_picture = make<Vsprite>();
    m_picture->setPicture(app.m_pictures, m_won ? kEndPicture : kDefeatPicture);
    if (m_won) {
        Ref<Vsprite> overlay = make<Vsprite>();
        overlay->setPicture(app.m_pictures, kVictoryPicture);
        m_picture->add(overlay);
        Ref<Vsprite> flag = make<Vsprite>();
        flag->setPicture(app.m_pictures, app.m_side == 2 ? kFlagGerman : app.m_side == 3 ? kFlagSoviet : kFlagAllied);
        flag->setScale(kEndFlagScale);
        // Half the insignia's drawn size, in picture pixels: 20 * 2 * kFixedOne, shifted down by
        // kFixedShift + 1, gives 20. The drawn flag is 40 pixels wide, so its corner lands at
        // (140, 84) and its centre at (160, 104).
        const int32_t half = (kInsigniaSize * kEndFlagScale) >> (kFixedShift + 1);
        flag->setPosition(kEndFlagX - half, kEndFlagY - half);
        m_picture->add(flag);
    }
    m_prompt = m_won ? makeTextPanel({kPressEnter}) : makeTextPanel({"Campaign lost", kPressEnter});
    app.add(m_picture);
    app.add(m_prompt);
    app.playSound(literal("music3"));
    // Fits the picture and places the prompt for the current screen size before the wait begins.
    layout();
    app.waitKey(kNoLimitMs, "end");
}

void EndScreen::draw(int32_t) { m_app.redraw(0, 0); }

void EndScreen::layout() {
    m_app.fitPicture(m_picture);
    placeKeyPrompt(m_prompt, m_app.m_width, m_app.m_height);
}

void EndScreen::resume(int32_t key) {
    // When the wait returns kWaitOver while the app is still running, a new wait begins, so only
    // the other cases tear the screen down.
    if (key == kWaitOver && m_app.isRunning()) {
        m_app.waitKey(kNoLimitMs, "end");
        return;
    }
    discardTree(m_picture);
    discardTree(m_prompt);
    m_picture = nullptr;
    m_prompt = nullptr;
    // The victory picture is dropped whatever the outcome, since the defeat path never loads it.
    m_app.m_pictures->dropPicture(m_won ? kEndPicture : kDefeatPicture);
    m_app.m_pictures->dropPicture(kVictoryPicture);
    m_app.setFill(0);
    m_app.setFront(0);
    m_app.showCampaign(1);
}

}  // namespace korvane
