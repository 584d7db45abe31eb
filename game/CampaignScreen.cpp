// The campaign screen: the map of Europe with its grid, the capitals' flags, the front and the mission
// markers cross-fading, the briefing scrolling along the bottom into the mission, and the end of a campaign.
#include <algorithm>
#include <string>
#include <vector>

#include "game/App.h"
#include "game/Campaign.h"
#include "game/KeyPrompt.h"
#include "game/ResultScreen.h"
#include "game/SavedRecord.h"
#include "game/TextPanel.h"
#include "game/UiScale.h"
#include "scene/GameKeys.h"
#include "text/Vtext.h"

namespace korvane {

namespace {

constexpr uint32_t kBlack = 0xFF000000;
constexpr int32_t kMapPicture = 42;
constexpr int32_t kEndPicture = 43;
constexpr int32_t kVictoryPicture = 44;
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
constexpr int32_t kNoLimitMs = 0x7FFFFFFF;
// The winning side's insignia under the victory overlay's word, in picture pixels.
constexpr int32_t kEndFlagX = 160;
constexpr int32_t kEndFlagY = 104;
constexpr int32_t kEndFlagScale = 2 * kFixedOne;
constexpr int32_t kInsigniaSize = 20;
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

// The news of the last battle over the top of the map, at the interface's scale.
void placeNews(Vsprite* news, int32_t screenWidth, int32_t screenHeight) {
    const int32_t factor = uiScale(screenHeight);
    news->setScale(factor << kFixedShift);
    news->setPosition((screenWidth - news->m_width * factor) / 2, kNewsTop * factor);
}

// The briefing runs along the bottom at the interface's scale.
void placeBriefing(Vtext* briefing, int32_t x, int32_t screenHeight) {
    const int32_t factor = uiScale(screenHeight);
    briefing->setScale(factor << kFixedShift);
    briefing->setPosition(x, screenHeight - kBriefingLift * factor);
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

struct App::CampaignView {
    Ref<Vsprite> screen;
    // Null when the campaign is over: there is no mission to brief.
    Ref<Vtext> briefing;
    int32_t briefingX = 0;
    Ref<Vsprite> missionMarker;
    Ref<Vsprite> advanceMarker;
    // How the last battle moved the front, over the top of the map; null when there is no news.
    Ref<Vsprite> news;
    bool over = false;
};

enum class App::CampaignExit { mission, newGame, stopped, back };

bool App::showCampaign(int32_t first) {
    CampaignView view;
    buildCampaignMap(view);
    const CampaignExit exit = runCampaign(view, first != 0);
    // A screen's nodes and their children hold each other: the tree is taken apart as it goes.
    discardTree(view.screen);
    if (view.briefing) view.briefing->removeFromParent();
    discardTree(view.news);
    m_frontNews = 0;
    m_page = nullptr;
    setFill(0);
    m_screenName = nullptr;
    if (exit == CampaignExit::newGame) return true;
    if (exit == CampaignExit::stopped || !view.over) return false;
    showCampaignEnd();
    return showCampaign(1);
}

// The screen replaces whatever was shown (the title's backdrop, the last battle's views).
void App::buildCampaignMap(CampaignView& view) {
    m_screenName = "campaign";
    removeAll();
    setFill(kBlack);
    view.screen = make<Vsprite>();
    view.screen->setSize(kMapWidth, kMapHeight);
    Ref<Vsprite> map = make<Vsprite>();
    map->setPicture(m_pictures, kMapPicture);
    view.screen->add(map);
    Ref<Vsprite> captions = make<Vsprite>();
    addCaption(captions, "Berlin", 130, 0, 80);
    addCaption(captions, "Moscow", kMapWidth, 1, 20);
    addCaption(captions, "London", 0, -1, 80);
    view.screen->add(captions);
    for (int32_t x = 0; x < kMapWidth; x += kGridCell) addLine(view.screen, x, 0, 1, kMapHeight);
    for (int32_t y = kGridCell; y < kMapHeight; y += kGridCell) addLine(view.screen, 0, y, kMapWidth, 1);
    placeMarker(view.screen, kFlagAllied, 0, 4);
    placeMarker(view.screen, kFlagGerman, 6, 4);
    placeMarker(view.screen, kFlagSoviet, 15, 1);
    const MissionPlan plan = planMission(m_side, m_campaignPos);
    m_battle->m_missionColumn = plan.missionColumn;
    m_battle->m_missionRow = plan.missionRow;
    for (size_t i = 0; i < plan.markers.size(); ++i) {
        const CampaignMarker& marker = plan.markers[i];
        Ref<Vsprite> node = placeMarker(view.screen, marker.picture, marker.column, marker.row);
        if (static_cast<int32_t>(i) == plan.missionMarker) view.missionMarker = node;
        if (static_cast<int32_t>(i) == plan.advanceMarker) view.advanceMarker = node;
    }
    view.over = plan.campaignOver();
    add(view.screen);
    m_page = view.screen;
    centreCampaign();
    // With the campaign over the map waits for a key instead of briefing a mission.
    std::vector<std::string> news;
    if (m_frontNews != 0) news.emplace_back(m_frontNews > 0 ? "The front advances" : "The front falls back");
    if (view.over) news.emplace_back(kPressEnter);
    if (!news.empty()) {
        view.news = makeTextPanel(news);
        placeNews(view.news, m_width, m_height);
        add(view.news);
    }
    if (view.over) return;
    const std::string text = briefingText(m_side, m_campaignPos, plan.spawnSide);
    view.briefing = make<Vtext>(String::copyOf(text.c_str(), static_cast<int32_t>(text.size())));
    // A dark band keeps the briefing readable where it runs over the map.
    view.briefing->setFill(kBriefingBand);
    view.briefingX = m_width;
    placeBriefing(view.briefing, view.briefingX, m_height);
    add(view.briefing);
}

App::CampaignExit App::runCampaign(CampaignView& view, bool openMenu) {
    const bool guarded = hasKey();
    int32_t shownMs = 0;
    int32_t musicMs = 0;
    int32_t phase = 0;
    while (isRunning()) {
        if (openMenu) {
            openMenu = false;
            const CampaignExit exit = campaignMenu(view);
            if (exit != CampaignExit::back) return exit;
        }
        if (applySize()) {
            centreCampaign();
            if (view.news) placeNews(view.news, m_width, m_height);
            if (view.briefing) placeBriefing(view.briefing, view.briefingX, m_height);
        }
        if (musicMs <= 0) {
            playSound(literal("music2"));
            musicMs += kMusicMs;
        }
        screenFrame();
        shownMs += m_frameTime;
        musicMs -= m_frameTime;
        phase += kFadeRate * m_frameTime;
        crossFade(view, phase);
        if (view.briefing) {
            const int32_t factor = uiScale(m_height);
            view.briefingX -= kBriefingStep * factor;
            placeBriefing(view.briefing, view.briefingX, m_height);
            if (view.briefingX + view.briefing->m_width * factor < 0) return CampaignExit::mission;
        }
        const int32_t key = nextKey();
        if (guarded && shownMs < kKeyGuardMs) continue;
        if (isStartKey(key)) return CampaignExit::mission;
        if (isMenuKey(key)) openMenu = true;
    }
    return CampaignExit::stopped;
}

// The mission marker and the advance marker take turns to light up.
void App::crossFade(CampaignView& view, int32_t phase) {
    if (!view.missionMarker || !view.advanceMarker) return;
    const int32_t p = phase & 0x7FFF;
    const bool advanceFirst = (phase & 0x8000) != 0;
    view.advanceMarker->setAlpha(advanceFirst ? 32767 - p : p);
    view.missionMarker->setAlpha(advanceFirst ? p : 32767 - p);
}

// The map makes way for the menu, which stays up while no campaign is on. A battle saved in progress starts
// at once when the menu is left.
App::CampaignExit App::campaignMenu(CampaignView& view) {
    remove(view.screen);
    if (view.briefing) remove(view.briefing);
    if (view.news) remove(view.news);
    bool newGame = false;
    do {
        newGame = showMainMenu();
    } while (!newGame && m_campaignPos == 0 && isRunning());
    if (newGame) return CampaignExit::newGame;
    if (!isRunning()) return CampaignExit::stopped;
    if (getRecordField(kFieldX) != 0) return CampaignExit::mission;
    m_screenName = "campaign";
    add(view.screen);
    if (view.briefing) add(view.briefing);
    if (view.news) add(view.news);
    return CampaignExit::back;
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

// Picture 43 with the victory overlay and the winning side's insignia when the campaign was won, the
// defeat picture when it was lost; it stays until a key is pressed, and then no campaign is on.
void App::showCampaignEnd() {
    m_screenName = "end";
    setFill(kBlack);
    const bool won = campaignWon(m_side, m_battle->m_missionColumn);
    Ref<Vsprite> picture = make<Vsprite>();
    picture->setPicture(m_pictures, won ? kEndPicture : kDefeatPicture);
    if (won) {
        Ref<Vsprite> overlay = make<Vsprite>();
        overlay->setPicture(m_pictures, kVictoryPicture);
        picture->add(overlay);
        Ref<Vsprite> flag = make<Vsprite>();
        flag->setPicture(m_pictures, m_side == 2 ? kFlagGerman : m_side == 3 ? kFlagSoviet : kFlagAllied);
        flag->setScale(kEndFlagScale);
        const int32_t half = (kInsigniaSize * kEndFlagScale) >> (kFixedShift + 1);
        flag->setPosition(kEndFlagX - half, kEndFlagY - half);
        picture->add(flag);
    }
    Ref<Vsprite> prompt = won ? makeTextPanel({kPressEnter}) : makeTextPanel({"Campaign lost", kPressEnter});
    add(picture);
    add(prompt);
    playSound(literal("music3"));
    do {
        fitPicture(picture);
        placeKeyPrompt(prompt, m_width, m_height);
    } while (waitKey(kNoLimitMs, 0) == kWaitOver && isRunning());
    discardTree(picture);
    discardTree(prompt);
    m_pictures->dropPicture(won ? kEndPicture : kDefeatPicture);
    m_pictures->dropPicture(kVictoryPicture);
    setFill(0);
    m_screenName = nullptr;
    setFront(0);
}

// Scaled to the screen's width and centred on its height, like the title; on the desktop at the largest
// whole scale that fits, centred both ways, so it stays crisp.
void App::fitPicture(Vsprite* picture) {
    const int32_t width = std::max(picture->m_width, 1);
    if (host().desktop()) {
        const int32_t whole = std::max(1, std::min(m_width / width, m_height / std::max(picture->m_height, 1)));
        picture->setScale(whole << kFixedShift);
        picture->setPosition((m_width - width * whole) / 2, std::max((m_height - picture->m_height * whole) / 2, 0));
        return;
    }
    const int32_t scale = static_cast<int32_t>((static_cast<int64_t>(m_width) << kFixedShift) / width);
    picture->setScale(scale);
    const int32_t shownHeight = static_cast<int32_t>((static_cast<int64_t>(picture->m_height) * scale) >> kFixedShift);
    picture->setPosition(0, std::max((m_height - shownHeight) / 2, 0));
}

}  // namespace korvane
