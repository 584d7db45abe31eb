// The result screen after a won or lost battle.
#include "game/screens/ResultScreen.h"

#include <algorithm>
#include <cstdio>

#include "game/App.h"
#include "game/Campaign.h"
#include "game/TextPanel.h"
#include "game/UiScale.h"

namespace korvane {

namespace {

// The flag is drawn at one and a half times its size; the insignia is 20 pixels across before
// scaling.
constexpr int32_t kFlagScale = kFixedOne * 3 / 2;
constexpr int32_t kInsigniaSize = 20;
constexpr int32_t kBottomGap = 4;
constexpr uint32_t kBlack = 0xFF000000;

// Lines longer than the 96-byte buffer are cut short; b is passed even to patterns that use only
// one number.
std::string format(const char* pattern, int32_t a, int32_t b = 0) {
    char line[96];
    std::snprintf(line, sizeof line, pattern, a, b);
    return line;
}

// The insignia of the side on the flag of a won battle.
int32_t sideFlag(int32_t side) { return side == 2 ? kFlagGerman : side == 3 ? kFlagSoviet : kFlagAllied; }

}  // namespace

// A battle that has no end reason gives an empty line.
const char* endReason(BattleEnd end) {
    switch (end) {
        case BattleEnd::allDestroyed: return "All enemies destroyed";
        case BattleEnd::tankDestroyed: return "Your tank was destroyed";
        case BattleEnd::outOfFuel: return "Out of fuel";
        case BattleEnd::sank: return "Your tank sank";
        case BattleEnd::none: break;
    }
    return "";
}

std::vector<std::string> resultLines(const BattleResult& result) {
    const BattleStats& s = result.stats;
    // Milliseconds are truncated to whole seconds: 125400 ms gives 125 s, shown as "Time: 2:05".
    const int32_t seconds = result.ms / 1000;
    return {result.won ? "Victory" : "Defeat",
            endReason(result.end),
            format("Enemies destroyed: %d", result.enemiesDestroyed),
            format("Shots: %d  Hits: %d", s.shotsFired, s.hits),
            format("Accuracy: %d%%", accuracyPercent(s)),
            format("Time: %d:%02d", seconds / 60, seconds % 60),
            format("From the truck: %d fuel, %d rounds", s.fuelTaken >> kFixedShift, s.roundsTaken),
            kPressEnter};
}

// The result replaces the battle's views; the campaign map that follows tells how the front moved.
void ResultScreen::enter() {
    App& app = m_app;
    const BattleResult& result = m_result;
    app.removeAll();
    app.setFill(kBlack);
    // 0 when the front did not move; otherwise 1 for a won battle and -1 for a lost one.
    app.m_frontNews = result.frontAfter == result.frontBefore ? 0 : result.won ? 1 : -1;
    m_picture = make<Vsprite>();
    m_picture->setPicture(app.m_pictures, result.won ? kBattleWonPicture : kDefeatPicture);
    if (result.won) {
        Ref<Vsprite> flag = make<Vsprite>();
        flag->setPicture(app.m_pictures, sideFlag(app.m_side));
        flag->setScale(kFlagScale);
        // 20 * 1.5 / 2 = 15, so a flag 30 pixels across has its centre on the picture's flag
        // point.
        const int32_t half = (kInsigniaSize * kFlagScale) >> (kFixedShift + 1);
        flag->setPosition(kBattleWonFlagX - half, kBattleWonFlagY - half);
        m_picture->add(flag);
    }
    m_panel = makeTextPanel(resultLines(result));
    app.add(m_picture);
    app.add(m_panel);
    place(app.m_width, app.m_height);
}

// The picture across the screen's width, centred on its height; the figures at the bottom, over it where
// the screen is short.
void ResultScreen::place(int32_t width, int32_t height) {
    // The guard keeps the divisions below from dividing by a zero width.
    const int32_t pictureWidth = std::max(m_picture->m_width, 1);
    const int32_t factor = uiScale(height);
    m_panel->setScale(factor << kFixedShift);
    if (host().desktop()) {
        // The desktop keeps pictures crisp: the largest whole scale that fits, centred both ways.
        const int32_t whole = std::max(1, std::min(width / pictureWidth, height / std::max(m_picture->m_height, 1)));
        m_picture->setScale(whole << kFixedShift);
        m_picture->setPosition((width - pictureWidth * whole) / 2, std::max((height - m_picture->m_height * whole) / 2, 0));
        m_panel->setPosition((width - m_panel->m_width * factor) / 2,
                             std::max(height - (m_panel->m_height + kBottomGap) * factor, 0));
        return;
    }
    // The scale is the ratio of screen width to picture width in fixed point, computed in 64 bits
    // so the shift cannot overflow: on a 240-wide screen a 176-wide picture gets about 1.36, and
    // its 208 rows show as 283.
    const int32_t scale = static_cast<int32_t>((static_cast<int64_t>(width) << kFixedShift) / pictureWidth);
    m_picture->setScale(scale);
    const int32_t shownHeight = static_cast<int32_t>((static_cast<int64_t>(m_picture->m_height) * scale) >> kFixedShift);
    m_picture->setPosition(0, std::max((height - shownHeight) / 2, 0));
    m_panel->setPosition((width - m_panel->m_width) / 2, std::max(height - m_panel->m_height - kBottomGap, 0));
}

void ResultScreen::tick(Command& command) {
    m_app.logScreen("result");
    // Only a deciding key moves on to the campaign screen; any other key taken this tick is
    // dropped.
    if (decidesWait(command.takeKey())) m_app.showCampaign(0);
}

void ResultScreen::draw(int32_t) { m_app.redraw(0, 0); }

void ResultScreen::layout() { place(m_app.m_width, m_app.m_height); }

void ResultScreen::leave() {
    App& app = m_app;
    discardTree(m_picture);
    discardTree(m_panel);
    m_picture = nullptr;
    m_panel = nullptr;
    // The two battle pictures are dropped only after the nodes that showed them are discarded.
    app.m_pictures->dropPicture(kDefeatPicture);
    app.m_pictures->dropPicture(kBattleWonPicture);
    // The fill returns to 0, undoing the black that enter set.
    app.setFill(0);
}

}  // namespace korvane
