// The campaign screen, and the application's campaign-map operations: its flags and its place.
#include "game/screens/CampaignScreen.h"

#include <algorithm>
#include <string>
#include <vector>

#include "game/App.h"
#include "game/Campaign.h"
#include "game/SavedRecord.h"
#include "game/TextPanel.h"
#include "game/UiScale.h"

namespace korvane {

namespace {

constexpr uint32_t kBlack = 0xFF000000;
constexpr int32_t kMapPicture = 42;
constexpr int32_t kMapWidth = 320;
constexpr int32_t kMapHeight = 240;
constexpr uint32_t kGridColour = 0x40FFFFFF;
// The briefing runs this far above the bottom edge, moving 3 pixels a frame.
constexpr int32_t kBriefingLift = 38;
constexpr int32_t kBriefingStep = 3;
constexpr uint32_t kBriefingBand = 0x80000000;
constexpr int32_t kMusicMs = 4000;
// A key held while the screen opens is ignored this long.
constexpr int32_t kKeyGuardMs = 1000;
// The markers cross-fade at 64 phase units a millisecond.
constexpr int32_t kFadeRate = 64;
constexpr int32_t kDimFlagAlpha = 16384;
constexpr int32_t kFlagAlpha = 24576;
constexpr int32_t kNewsTop = 2;

bool isStartKey(int32_t key) {
    return key == kKeySelect || key == kKeyNewLine || key == kKeySpace || key == digitKey(5);
}
bool isMenuKey(int32_t key) { return key == kKeyDigit0 || key == kKeySoftRight || key == kKeyBack; }

// On the desktop the map fills the screen's height at the largest whole scale that fits; the handhelds
// show it as it is.
int32_t mapScale(int32_t width, int32_t height) {
    if (!host().desktop()) return 1;
    return std::max(1, std::min(width / kMapWidth, height / kMapHeight));
}

// A caption of the map whose anchor is given by its horizontal alignment (-1 left, 0 centre, 1 right edge)
// and its bottom.
void addCaption(Vsprite* layer, const char* text, int32_t x, int32_t align, int32_t bottom) {
    Ref<Vtext> caption = make<Vtext>(literal(text));
    const int32_t width = caption->m_width;
    const int32_t left = align < 0 ? x : align == 0 ? x - width / 2 : x - width;
    caption->setPosition(left, bottom - caption->m_height);
    layer->add(caption);
}

void addLine(Vsprite* parent, int32_t x, int32_t y, int32_t width, int32_t height) {
    Ref<Vsprite> line = make<Vsprite>();
    line->setFill(kGridColour);
    line->setSize(width, height);
    line->setPosition(x, y);
    parent->add(line);
}

}  // namespace

void CampaignScreen::enter() {
    buildMap();
    m_guarded = m_app.hasKey();
    if (m_openMenu) {
        openMenu();
        return;
    }
    startFrame();
}

// The screen replaces whatever was shown (the title's backdrop, the last battle's views).
void CampaignScreen::buildMap() {
    App& app = m_app;
    app.removeAll();
    app.setFill(kBlack);
    m_screen = make<Vsprite>();
    m_screen->setSize(kMapWidth, kMapHeight);
    Ref<Vsprite> map = make<Vsprite>();
    map->setPicture(app.m_pictures, kMapPicture);
    m_screen->add(map);
    Ref<Vsprite> captions = make<Vsprite>();
    addCaption(captions, "Berlin", 130, 0, 80);
    addCaption(captions, "Moscow", kMapWidth, 1, 20);
    addCaption(captions, "London", 0, -1, 80);
    m_screen->add(captions);
    for (int32_t x = 0; x < kMapWidth; x += kGridCell) addLine(m_screen, x, 0, 1, kMapHeight);
    for (int32_t y = kGridCell; y < kMapHeight; y += kGridCell) addLine(m_screen, 0, y, kMapWidth, 1);
    app.placeMarker(m_screen, kFlagAllied, 0, 4);
    app.placeMarker(m_screen, kFlagGerman, 6, 4);
    app.placeMarker(m_screen, kFlagSoviet, 15, 1);
    const MissionPlan plan = planMission(app.m_side, app.m_campaignPos);
    app.m_battle->m_missionColumn = plan.missionColumn;
    app.m_battle->m_missionRow = plan.missionRow;
    for (size_t i = 0; i < plan.markers.size(); ++i) {
        const CampaignMarker& marker = plan.markers[i];
        Ref<Vsprite> node = app.placeMarker(m_screen, marker.picture, marker.column, marker.row);
        if (static_cast<int32_t>(i) == plan.missionMarker) m_missionMarker = node;
        if (static_cast<int32_t>(i) == plan.advanceMarker) m_advanceMarker = node;
    }
    m_over = plan.campaignOver();
    app.add(m_screen);
    app.m_page = m_screen;
    app.centreCampaign();
    // With the campaign over the map waits for a key instead of briefing a mission.
    std::vector<std::string> news;
    if (app.m_frontNews != 0) news.emplace_back(app.m_frontNews > 0 ? "The front advances" : "The front falls back");
    if (m_over) news.emplace_back(kPressEnter);
    if (!news.empty()) {
        m_news = makeTextPanel(news);
        placeNews();
        app.add(m_news);
    }
    if (m_over) return;
    const std::string text = briefingText(app.m_side, app.m_campaignPos, plan.spawnSide);
    m_briefing = make<Vtext>(String::copyOf(text.c_str(), static_cast<int32_t>(text.size())));
    // A dark band keeps the briefing readable where it runs over the map.
    m_briefing->setFill(kBriefingBand);
    m_briefingX = app.m_width;
    placeBriefing();
    app.add(m_briefing);
}

// The news of the last battle over the top of the map, at the interface's scale.
void CampaignScreen::placeNews() {
    if (!m_news) return;
    const int32_t factor = uiScale(m_app.m_height);
    m_news->setScale(factor << kFixedShift);
    m_news->setPosition((m_app.m_width - m_news->m_width * factor) / 2, kNewsTop * factor);
}

// The briefing runs along the bottom at the interface's scale.
void CampaignScreen::placeBriefing() {
    if (!m_briefing) return;
    const int32_t factor = uiScale(m_app.m_height);
    m_briefing->setScale(factor << kFixedShift);
    m_briefing->setPosition(m_briefingX, m_app.m_height - kBriefingLift * factor);
}

// The march plays from the first frame and every four seconds while the map is shown.
void CampaignScreen::startFrame() {
    if (m_musicMs > 0) return;
    m_app.playSound(literal("music2"));
    m_musicMs += kMusicMs;
}

void CampaignScreen::tick(Command& command) {
    m_app.logScreen("campaign");
    const int32_t frameTime = m_app.m_frameTime;
    m_shownMs += frameTime;
    m_musicMs -= frameTime;
    m_phase += kFadeRate * frameTime;
    crossFade();
    if (m_briefing) {
        const int32_t factor = uiScale(m_app.m_height);
        m_briefingX -= kBriefingStep * factor;
        placeBriefing();
        if (m_briefingX + m_briefing->m_width * factor < 0) {
            finish(Exit::mission);
            return;
        }
    }
    const int32_t key = command.takeKey();
    if (!m_guarded || m_shownMs >= kKeyGuardMs) {
        if (isStartKey(key)) {
            finish(Exit::mission);
            return;
        }
        if (isMenuKey(key) && m_app.isRunning()) {
            openMenu();
            return;
        }
    }
    if (m_app.isRunning()) startFrame();
}

void CampaignScreen::draw(int32_t) { m_app.redraw(0, 0); }

// The mission marker and the advance marker take turns to light up.
void CampaignScreen::crossFade() {
    if (!m_missionMarker || !m_advanceMarker) return;
    const int32_t p = m_phase & 0x7FFF;
    const bool advanceFirst = (m_phase & 0x8000) != 0;
    m_advanceMarker->setAlpha(advanceFirst ? 32767 - p : p);
    m_missionMarker->setAlpha(advanceFirst ? p : 32767 - p);
}

// The map makes way for the menu.
void CampaignScreen::openMenu() {
    m_app.remove(m_screen);
    if (m_briefing) m_app.remove(m_briefing);
    if (m_news) m_app.remove(m_news);
    m_app.showMainMenu();
}

// The menu stays up while no campaign is on. A battle saved in progress starts at once when the menu is
// left.
void CampaignScreen::resume(int32_t newGame) {
    if (newGame != 0) {
        finish(Exit::newGame);
        return;
    }
    if (!m_app.isRunning()) return;
    if (m_app.m_campaignPos == 0) {
        m_app.showMainMenu();
        return;
    }
    if (m_app.getRecordField(kFieldX) != 0) {
        finish(Exit::mission);
        return;
    }
    m_app.add(m_screen);
    if (m_briefing) m_app.add(m_briefing);
    if (m_news) m_app.add(m_news);
    startFrame();
}

void CampaignScreen::layout() {
    m_app.centreCampaign();
    placeNews();
    placeBriefing();
}

// A new game shows the map of its first mission; a mission is fought, unless the campaign is over, which
// the end picture closes.
void CampaignScreen::finish(Exit exit) {
    if (exit == Exit::newGame) {
        m_app.showCampaign(0);
    } else if (m_over) {
        m_app.showCampaignEnd();
    } else {
        m_app.playBattle();
    }
}

// A screen's nodes and their children hold each other: the tree is taken apart as it goes.
void CampaignScreen::leave() {
    discardTree(m_screen);
    m_screen = nullptr;
    if (m_briefing) m_briefing->removeFromParent();
    discardTree(m_news);
    m_news = nullptr;
    m_app.m_frontNews = 0;
    m_app.m_page = nullptr;
    m_app.setFill(0);
}

Ref<Vsprite> App::placeMarker(Vsprite* parent, int32_t picture, int32_t column, int32_t row) {
    Ref<Vsprite> marker = make<Vsprite>();
    marker->setPicture(m_pictures, picture);
    marker->setAlpha(picture == kFlagGerman ? kDimFlagAlpha : kFlagAlpha);
    marker->setPosition(column * kGridCell + (kGridCell - marker->m_width) / 2,
                        row * kGridCell + (kGridCell - marker->m_height) / 2);
    parent->add(marker);
    return marker;
}

void App::centreCampaign() {
    if (!m_page) return;
    const int32_t scale = mapScale(m_width, m_height);
    const int32_t width = kMapWidth * scale;
    m_page->setScale(scale << kFixedShift);
    int32_t x = (m_width - width) / 2;
    if (x < 0) x = std::clamp(m_width / 2 - m_battle->m_missionColumn * kGridCell, m_width - kMapWidth, 0);
    m_page->setPosition(x, std::max((m_height - kMapHeight * scale) / 2, 0));
}

}  // namespace korvane
