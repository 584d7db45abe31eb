// The game menu, the new-game menu and the about box, and the button pictures that text menus wear on
// larger screens.
#include "game/screens/MenuScreens.h"

#include <algorithm>
#include <vector>

#include "game/App.h"
#include "game/Campaign.h"
#include "game/UiScale.h"
#include "game/screens/KeyWaitScreen.h"
#include "game/screens/QuestionScreen.h"
#include "runtime/Host.h"
#include "text/Vtext.h"

namespace korvane {

namespace {

constexpr uint32_t kPanelFill = 0x80606080;
// Item codes of the game menu.
constexpr int32_t kNewGame = 78;
constexpr int32_t kResume = 82;
constexpr int32_t kSound = 83;
constexpr int32_t kHelp = 72;
constexpr int32_t kAbout = 65;
constexpr int32_t kExit = 69;
constexpr int32_t kSettings = 84;
constexpr int32_t kFullscreen = 70;
// Item codes of the new-game menu; the sides' codes are their initials.
constexpr int32_t kAllied = 65;
constexpr int32_t kGerman = 71;
constexpr int32_t kSoviet = 83;
constexpr int32_t kLevel = 76;
constexpr int32_t kBack = 66;
constexpr int32_t kAboutMs = 60000;
// Button pictures behind skinned items: the default, wide menus, wide menus on small screens.
constexpr int32_t kPlate = 9;
constexpr int32_t kWidePlate = 8;
constexpr int32_t kSmallWidePlate = 7;
constexpr int32_t kMaxSpread = 49152;

// The level item as the menu opens (padded, so the item keeps its width) and after each change.
constexpr const char* kLevelOpening[] = {"Level: Easy  ", "Level: Medium", "Level: Hard  "};
constexpr const char* kLevelChanged[] = {"Level: Easy", "Level: Medium", "Level: Hard"};

constexpr const char* kProductLine = "Korvane v 1.01";
constexpr const char* kNoticeLines[] = {"(c) 2026 The Korvane team", "Pictures, models and sounds",
                                        "are made by our own tools."};

bool closesMenu(int32_t code) { return code == kKeyDigit0 || code == kKeySoftRight || code == kKeyBack; }

int32_t sideOfCode(int32_t code) {
    if (code == kAllied) return 1;
    if (code == kGerman) return 2;
    if (code == kSoviet) return 3;
    return 0;
}

int32_t codeOfSide(int32_t side) { return side == 2 ? kGerman : side == 3 ? kSoviet : kAllied; }

void addItem(Vmenu* menu, const char* text, int32_t code) { menu->addItem(literal(text), code); }

// The menu's answer to this tick's key or tap; the tap is used up.
int32_t menuCode(App& app, Vmenu* menu, int32_t key, const Command& command) {
    const int32_t code = menu->handleKey(key, command.tapX, command.tapY);
    app.m_tapX.store(0, std::memory_order_relaxed);
    app.m_tapY.store(0, std::memory_order_relaxed);
    return code;
}

}  // namespace

void MainMenuScreen::enter() {
    m_menu = build();
    m_app.showMenuNode(m_menu);
}

Ref<Vmenu> MainMenuScreen::build() {
    Ref<Vmenu> menu = make<Vmenu>();
    addItem(menu, "New Game", kNewGame);
    if (m_app.m_campaignPos != 0) addItem(menu, "Resume", kResume);
    addItem(menu, m_app.m_soundOff != 0 ? "Sound: Off" : "Sound: On", kSound);
    if (host().canToggleFullscreen()) addItem(menu, "Fullscreen", kFullscreen);
    if (host().desktop()) addItem(menu, "Settings", kSettings);
    addItem(menu, "Help", kHelp);
    addItem(menu, "About", kAbout);
    addItem(menu, "Exit", kExit);
    // With a campaign on, a key pressed without looking goes back to it.
    if (m_app.m_campaignPos != 0) menu->selectByCode(kResume);
    if (m_app.m_smallFont.get() != Vtext::defaultFont()) m_app.skinMenu(menu);
    return menu;
}

void MainMenuScreen::tick(Command& command) {
    m_app.logScreen("menu");
    int32_t key = command.takeKey();
    // The soft key a lost focus presses must not close the menu that keeps the game waiting.
    if (key == kKeySoftRight && !host().windowActive()) key = kKeyNone;
    const int32_t code = menuCode(m_app, m_menu, key, command);
    if ((closesMenu(code) || code == kResume) && m_app.m_campaignPos != 0) {
        m_loop->pop(0);
        return;
    }
    if (code == kSound) m_app.toggleSound(m_menu);
    if (code == kFullscreen) host().toggleFullscreen();
    if (code == kExit) m_app.m_stop.store(1, std::memory_order_release);
    if (!m_app.isRunning()) {
        m_loop->pop(0);
        return;
    }
    if (code != kNewGame && code != kHelp && code != kAbout && code != kSettings) return;
    m_menu->removeFromParent();
    // A campaign on is only given up when the player says so.
    if (code == kNewGame && m_app.m_campaignPos != 0) {
        m_asking = true;
        m_loop->push(make<QuestionScreen>(m_app, kAbandonQuestion, "abandon"));
        return;
    }
    if (code == kNewGame) m_app.showNewGame();
    if (code == kHelp) m_app.showHelp();
    if (code == kAbout) m_loop->push(make<AboutScreen>(m_app));
    if (code == kSettings) m_app.showSettings();
}

void MainMenuScreen::draw(int32_t) { m_app.redraw(0, 0); }

void MainMenuScreen::resume(int32_t result) {
    if (m_asking) {
        m_asking = false;
        if (result != 0) {
            m_app.showNewGame();
            return;
        }
        m_app.showMenuNode(m_menu);
        return;
    }
    if (result != 0) {
        m_loop->pop(1);
        return;
    }
    m_app.showMenuNode(m_menu);
}

// While a screen is open over it the menu is off the screen, and stays off.
void MainMenuScreen::layout() {
    if (m_menu->hasParent()) m_app.showMenuNode(m_menu);
}

void MainMenuScreen::leave() { discardTree(m_menu); }

void NewGameScreen::enter() {
    m_menu = build();
    m_app.showMenuNode(m_menu);
}

Ref<Vmenu> NewGameScreen::build() {
    Ref<Vmenu> menu = make<Vmenu>();
    addItem(menu, "Allied Ace", kAllied);
    addItem(menu, "German Ace", kGerman);
    addItem(menu, "Soviet Ace", kSoviet);
    addItem(menu, kLevelOpening[std::clamp(m_app.m_difficulty, 0, 2)], kLevel);
    addItem(menu, "Back", kBack);
    menu->selectByCode(codeOfSide(m_app.m_side));
    if (m_app.m_smallFont.get() != Vtext::defaultFont()) m_app.skinMenu(menu);
    return menu;
}

void NewGameScreen::tick(Command& command) {
    m_app.logScreen("newgame");
    const int32_t key = command.takeKey();
    const int32_t code = menuCode(m_app, m_menu, key, command);
    if (closesMenu(code) || code == kBack || !m_app.isRunning()) {
        m_loop->pop(0);
        return;
    }
    if (code == kLevel) {
        // Left steps the level back; Enter and Right step it on.
        m_app.m_difficulty = (m_app.m_difficulty + (key == kKeyLeft ? 2 : 1)) % 3;
        m_app.setItemText(m_menu, kLevelChanged[m_app.m_difficulty]);
    }
    if (sideOfCode(code) != 0) {
        m_app.chooseSide(sideOfCode(code));
        m_loop->pop(1);
    }
}

void NewGameScreen::draw(int32_t) { m_app.redraw(0, 0); }

void NewGameScreen::layout() { m_app.showMenuNode(m_menu); }

void NewGameScreen::leave() { discardTree(m_menu); }

void AboutScreen::enter() {
    m_box = make<Vsprite>();
    m_box->setFill(kPanelFill);
    int32_t width = 0;
    for (const char* line : kNoticeLines) width = std::max(width, Vtext::defaultFont()->stringWidth(literal(line)));
    m_box->setSize(width + 4 * layoutMargin(), 2 * layoutMargin());
    Ref<Vsprite> text;
    m_box->addTextCentered(text, literal(kProductLine));
    for (const char* line : kNoticeLines) m_box->addTextCentered(text, literal(line));
    m_box->setSize(m_box->m_width, m_box->m_height + 2 * layoutMargin());
    m_app.add(m_box);
    layout();
    m_app.waitKey(kAboutMs, "about");
}

void AboutScreen::draw(int32_t) { m_app.redraw(0, 0); }

// A new screen size places the box again, at the interface's scale; the wait goes on with the time that is
// left.
void AboutScreen::layout() {
    m_box->setScale(uiScale(m_app.m_height) << kFixedShift);
    m_box->centerIn(0, 0, m_app.m_width, m_app.m_height);
}

void AboutScreen::resume(int32_t) { m_loop->pop(0); }

void AboutScreen::leave() { discardTree(m_box); }

// Centred on the screen, at the interface's scale.
void App::showMenuNode(Vmenu* menu) {
    if (!menu->hasParent()) add(menu);
    menu->setScale(uiScale(m_height) << kFixedShift);
    menu->centerIn(0, 0, m_width, m_height);
}

// Turning the sound off silences what plays now too.
void App::toggleSound(Vmenu* menu) {
    m_soundOff = m_soundOff != 0 ? 0 : 1;
    if (m_soundOff != 0) host().stopSound();
    setItemText(menu, m_soundOff != 0 ? "Sound: Off" : "Sound: On");
    saveRecord();
}

// A new side needs a tank of its own; the same side keeps the tank it has. The campaign starts at front 5.
void App::chooseSide(int32_t side) {
    if (side != m_side) {
        m_side = side;
        m_battle->m_side = side;
        m_battle->createPlayerTank();
    }
    setFront(kNewCampaignFront);
}

// The screen is measured in interface pixels, which the menu is drawn in.
void App::skinMenu(Vmenu* menu) {
    if (menu == nullptr || menu->m_height <= 0) return;
    const int32_t factor = uiScale(m_height);
    const int32_t screenWidth = m_width / factor;
    const int32_t screenHeight = m_height / factor;
    const int32_t h = screenHeight > screenWidth ? screenWidth - 27 : screenHeight;
    const int32_t spread = std::min(static_cast<int32_t>((static_cast<int64_t>(h) << kFixedShift) / menu->m_height),
                                    kMaxSpread);
    const bool smallScreen = screenWidth < 320 || screenHeight < 320;
    const int32_t plate = menu->m_width > 50 ? (smallScreen ? kSmallWidePlate : kWidePlate) : kPlate;
    const int32_t offset = plate == kSmallWidePlate ? 2 : 0;
    std::vector<Ref<Vsprite>> items;
    for (Vsprite* item = menu->m_firstChild; item != nullptr; item = item->m_next) items.emplace_back(item);
    Vsprite* selected = menu->m_selected;
    for (const Ref<Vsprite>& item : items) {
        const int32_t y = static_cast<int32_t>((static_cast<int64_t>(item->getY() >> kFixedShift) * spread) >> kFixedShift);
        menu->remove(item);
        Ref<Vsprite> wrapper = make<Vsprite>();
        wrapper->setTag(item->m_tag);
        menu->add(wrapper);
        wrapper->setPosition(0, y);
        Ref<Vsprite> background = make<Vsprite>();
        background->setPicture(m_pictures, plate);
        wrapper->add(background);
        wrapper->setSize(background->m_width, background->m_height);
        menu->setSize(background->m_width, y + background->m_height);
        Ref<Vsprite> shown = item;
        // An item with an icon shows the icon alone on its plate.
        if (item->m_picture >= 0 && dynamic_cast<Vtext*>(item.get()) != nullptr) {
            shown = make<Vsprite>();
            shown->setTag(item->m_tag);
            shown->setPicture(item->m_pictures, item->m_picture);
            shown->setAlpha(item->m_alpha);
        }
        wrapper->add(shown);
        shown->setPosition((background->m_width - shown->m_width) / 2,
                           offset + (background->m_height - shown->m_height + 1) / 2);
        if (item.get() == selected) menu->m_selected = wrapper;
    }
}

void App::setItemText(Vmenu* menu, const char* text) {
    Ref<Vsprite> node = menu->selectedTextItem();
    Vtext* item = dynamic_cast<Vtext*>(node.get());
    if (item == nullptr) return;
    item->setText(literal(text));
    Vsprite* holder = item->m_parent;
    if (holder != nullptr && holder != menu) {
        item->setPositionFixed(((holder->m_width - item->m_width) / 2) << kFixedShift, item->getY());
    }
}

}  // namespace korvane
