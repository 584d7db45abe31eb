// The application's start-up, the frame loop it owns, the size handling and the battle's services; the
// screens (title, campaign map, menus, help, battle, result, end) live in game/screens/, the record in SavedRecord.
#include "game/App.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine3d/ModelRegistry.h"
#include "game/Campaign.h"
#include "game/screens/ResultScreen.h"
#include "game/SavedRecord.h"
#include "game/screens/BattleScreen.h"
#include "game/screens/CampaignScreen.h"
#include "game/screens/EndScreen.h"
#include "game/screens/HelpScreen.h"
#include "game/screens/KeyWaitScreen.h"
#include "game/screens/MenuScreens.h"
#include "game/screens/ModelViewerScreen.h"
#include "game/screens/TitleScreen.h"
#include "runtime/Host.h"
#include "runtime/Runtime.h"
#include "scene/GameKeys.h"
#include "text/Vtext.h"

namespace korvane {

namespace {

constexpr int32_t kTitlePicture = 50;
constexpr uint32_t kTextColour = 0xFFFFFFFF;
constexpr int32_t kMargin = 2;
// Bottom colour of the backdrop's gradient (black at the top).
constexpr uint32_t kBackdropColour = 0xFF3A5A78;

}  // namespace

bool decidesWait(int32_t key) {
    return key == kKeySelect || key == kKeySoftRight || key == kKeyBack || key == kKeyNewLine || key == kKeySpace ||
           key == digitKey(5);
}
App::App() : m_record(allocByte(24)) {}

App::~App() = default;

void App::dispose() {}

void App::run() {
    start();
    m_loop.run();
    finish();
}

void App::start() { m_loop.start(make<TitleScreen>(*this)); }

bool App::runDue() {
    if (m_finished) return false;
    while (m_loop.dueIn() == 0) {
        m_loop.waitOut();
        if (m_loop.pass()) continue;
        m_loop.closeAll();
        finish();
        return false;
    }
    return true;
}

int32_t App::dueIn() { return m_loop.dueIn(); }

void App::setSize(int32_t width, int32_t height) {
    m_pendingWidth.store(width, std::memory_order_relaxed);
    m_pendingHeight.store(height, std::memory_order_release);
    if (!m_sized) {
        m_sized = true;
        applySize();
    }
}

// The view's own request fields are only touched here, on the game thread.
bool App::applySize() {
    m_requestHeight = m_pendingHeight.load(std::memory_order_acquire);
    m_requestWidth = m_pendingWidth.load(std::memory_order_relaxed);
    if (!V3dView::applySize()) return false;
    layout();
    return true;
}

void App::layout() {
    if (m_backdrop) m_backdrop->setSize(m_width, m_height);
    if (m_battle) m_battle->applySize();
}

void App::addFitted(Vsprite* node) {
    add(node);
    if (node->getY() < 0 && m_width >= node->getWidth()) {
        node->setPositionFixed(node->getX(), 0);
    } else if (node->getX() < 0 && node->getWidth() > 0) {
        node->setScale(static_cast<int32_t>((static_cast<int64_t>(m_width) << kFixedShift) / node->getWidth()));
        node->setPosition(0, 0);
    }
}

void App::fadeItem(Vsprite* item) { m_battle->fadeItem(item); }

void App::hideLegend() { m_battle->hideLegend(); }

void App::groundPointAt() { m_battle->groundPointAt(); }

void App::moveTagged(Vsprite* node, int32_t tag, int32_t x, int32_t y) { m_battle->moveTagged(node, tag, x, y); }

void App::centreMap() { m_battle->centreMap(); }

void App::showTerrainView() { m_battle->showTerrainView(); }

void App::updateRadar() { m_battle->updateRadar(); }

void App::registerBlip(Vsprite* vehicle, int32_t tag) { m_battle->registerBlip(vehicle, tag); }

void App::setFront(int32_t front) {
    m_campaignPos = front;
    syncBattle();
    m_battle->setFront(front);
}

void App::padKey() {}

void App::updateStatus() { m_battle->updateStatus(false); }

Ref<Vtext> App::addStatusLine(int32_t picture) { return m_battle->addStatusLine(picture); }

Ref<Tank> App::createTank(int32_t type, int32_t armor) { return m_battle->createTank(type, armor); }

bool App::needsRecentre() { return m_battle->needsRecentre(); }

void App::waitKey(int32_t ms, const char* screen) { m_loop.push(make<KeyWaitScreen>(*this, ms, screen)); }

void App::showCampaign(int32_t first) { m_loop.replace(make<CampaignScreen>(*this, first != 0)); }

void App::showMainMenu() { m_loop.push(make<MainMenuScreen>(*this)); }

void App::showNewGame() { m_loop.push(make<NewGameScreen>(*this)); }

void App::showHelp() { m_loop.push(make<HelpScreen>(*this)); }

void App::showCampaignEnd() { m_loop.replace(make<EndScreen>(*this)); }

// The title over the backdrop (on the desktop at the largest whole scale that fits), drawn once before the
// rest of the start-up.
void App::showTitle() {
    chooseTouchLayout();
    loadFonts();
    openPictures();
    m_backdrop = make<Vsprite>();
    m_backdrop->setGradient(kBackdropColour);
    m_backdrop->setSize(m_width, m_height);
    add(m_backdrop);
    // A hair above (and, on narrow screens, left of) the corner marks the picture for addFitted, which
    // then fits it without moving it a pixel; wider screens centre it.
    Ref<Vsprite> title = make<Vsprite>(nullptr, m_pictures, kTitlePicture, 0, 0);
    const int32_t spare = m_width - title->getWidth();
    title->setPositionFixed(spare >= 0 ? (spare / 2) << kFixedShift : -1, -1);
    addFitted(title);
    if (host().desktop()) fitPicture(title);
    m_title = title;
}

// With the title on the screen: the record, the title music, then the world, the models, the player's
// tank, the map and the heads-up display.
void App::loadGame() {
    loadRecord();
    playSound(literal("music3"));
    remove(m_title);
    m_title = nullptr;
    m_pictures->dropPicture(kTitlePicture);
    createBattle();
    resetTables();
    loadModels();
    createPlayerTank();
    buildMap();
    buildHud();
}

void App::chooseTouchLayout() {
    m_touch = std::strcmp(host().platformType(), "PocketPC") == 0;
    m_touchButtonSize = 0;
    if (m_touch && m_width > 175 && m_height > 175) m_touchButtonSize = m_width < 294 || m_height < 294 ? 48 : 72;
}

// Small screens use the small font throughout and have no touch buttons.
void App::loadFonts() {
    m_smallFont = make<Vfont>();
    m_smallFont->loadFont(literal("f10.bin"));
    if (m_height < 161 || m_width < 177) {
        m_largeFont = m_smallFont;
        m_touch = false;
        m_touchButtonSize = 0;
    } else {
        const bool large = m_touchButtonSize > 0 && m_width >= 320 && m_height >= 320;
        m_largeFont = make<Vfont>();
        m_largeFont->loadFont(literal(large ? "f16.bin" : "f13.bin"));
        if (large) m_largeFont->m_tabStop += 4;
    }
    registerTextNodes();
    Vtext::setDefaultFont(m_largeFont);
    Vtext::setDefaultColour(kTextColour);
    setLayoutMargin(kMargin);
}

void App::openPictures() { m_pictures = make<Vilib>(Ref<Object>(m_display), "app"); }

// The battle holds the physics world, so it is made at the physics world's step of the start-up.
void App::createBattle() { m_battle = make<Battle>(this, this, m_pictures); }

void App::resetTables() {
    clearModels();
    resetRuntime();
}

void App::loadModels() { korvane::loadModels("p3d"); }

// The player's tank of the record's side, with the fuel, rounds and damage the record kept, and the count
// of enemies of a battle to resume.
void App::createPlayerTank() {
    syncBattle();
    m_battle->createPlayerTank();
    m_side = m_battle->m_side;
    Tank* tank = m_battle->m_playerTank;
    tank->m_fuel = recordedFuel(m_record);
    tank->m_rounds = getRecordField(kFieldRounds);
    tank->m_damage = getRecordField(kFieldDamage);
    m_battle->m_game->m_enemiesLeft = getRecordField(kFieldEnemies);
}

void App::buildMap() { m_battle->buildMap(); }

// Key labels (shown from the start when they are touch buttons), status panel and radar; text labels on a
// touch screen wear button pictures.
void App::buildHud() {
    m_battle->buildHud(m_touchButtonSize, m_touch);
    if (!m_touch || m_touchButtonSize != 0) return;
    skinMenu(m_battle->m_hud->m_driveLegend);
    skinMenu(m_battle->m_hud->m_aimLegend);
}

// --view-model: the model viewer of the 3D view, with the model's textures bound, until the soft key.
bool App::showRequestedModel() {
    const char* name = host().viewModelName();
    if (name[0] == 0) return false;
    bindTextures(m_pictures, nullptr);
    remove(m_backdrop);
    m_loop.replace(make<ModelViewerScreen>(*this, name));
    return true;
}

// The battle's views cover the screen: the backdrop makes way for them.
void App::playBattle() {
    if (m_backdrop && m_backdrop->hasParent()) remove(m_backdrop);
    syncBattle();
    if (getRecordField(kFieldX) != 0) {
        m_battle->resumeAt(getRecordField(kFieldX) << kFixedShift, getRecordField(kFieldZ) << kFixedShift);
    } else {
        m_battle->startAfresh();
    }
    // A battle won since the game started ends the tutorial.
    if (m_battle->won()) m_wonBattle = true;
    m_battle->m_tutorial = tutorialDue();
    m_loop.replace(make<BattleScreen>(m_battle));
}

// The saved record keeps no count of battles won, so a campaign whose front has never passed its start is
// taken as a new player's; a battle won in this run ends the tutorial too.
bool App::tutorialDue() const {
    if (!host().tutorialWanted() || m_wonBattle) return false;
    return m_side == kSideGerman ? m_campaignPos <= kNewCampaignFront : m_campaignPos >= kNewCampaignFront;
}

// The battle plays the application's campaign; a won or lost battle moves its front, which saveRecord and
// the end of play bring back.
void App::syncBattle() {
    m_battle->m_side = m_side;
    m_battle->m_difficulty = m_difficulty;
    m_battle->m_campaignPos = m_campaignPos;
}

void App::showResult(const BattleResult& result) { m_loop.replace(make<ResultScreen>(*this, result)); }

void App::logScreen(const char* screen) {
    char line[160];
    std::snprintf(line, sizeof line, "ms=%d screen=%s side=%d difficulty=%d front=%d sound=%d", host().tickCount(),
                  screen, m_side, m_difficulty, m_campaignPos, m_soundOff != 0 ? 0 : 1);
    host().writeStateLine(line);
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

void App::finish() {
    m_finished = true;
    saveRecord();
    m_battle->dispose();
    m_battle = nullptr;
    host().stopSound();
    removeAllDeep();
    m_backdrop = nullptr;
    Vtext::setDefaultFont(nullptr);
    clearModels();
}

}  // namespace korvane
