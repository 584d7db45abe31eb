// The game menu (new game, resume, sound, help, about, exit), the new-game menu (side and level), the
// about box, and the button pictures that text menus wear on larger screens.
#include <algorithm>
#include <vector>

#include "game/App.h"
#include "game/Campaign.h"
#include "game/QuestionScreen.h"
#include "game/UiScale.h"
#include "runtime/Host.h"
#include "scene/GameKeys.h"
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

}  // namespace

bool App::showMainMenu() {
    const char* shown = m_screenName;
    m_screenName = "menu";
    Ref<Vmenu> menu = buildMainMenu();
    showMenuNode(menu);
    bool newGame = false;
    while (isRunning()) {
        if (applySize()) showMenuNode(menu);
        screenFrame();
        int32_t key = nextKey();
        // The soft key a lost focus presses must not close the menu that keeps the game waiting.
        if (key == kKeySoftRight && !host().windowActive()) key = kKeyNone;
        const int32_t code = menu->handleKey(key, m_tapX.load(std::memory_order_acquire),
                                             m_tapY.load(std::memory_order_acquire));
        m_tapX.store(0, std::memory_order_relaxed);
        m_tapY.store(0, std::memory_order_relaxed);
        if ((closesMenu(code) || code == kResume) && m_campaignPos != 0) break;
        if (code == kSound) toggleSound(menu);
        if (code == kFullscreen) host().toggleFullscreen();
        if (code == kExit) m_stop.store(1, std::memory_order_release);
        if (code != kNewGame && code != kHelp && code != kAbout && code != kSettings) continue;
        menu->removeFromParent();
        // A campaign on is only given up when the player says so.
        if (code == kNewGame && (m_campaignPos == 0 || askAbandon()) && showNewGame()) {
            newGame = true;
            break;
        }
        if (code == kHelp) showHelp();
        if (code == kAbout) showAbout();
        if (code == kSettings) showSettings();
        m_screenName = "menu";
        showMenuNode(menu);
    }
    discardTree(menu);
    m_screenName = shown;
    return newGame;
}

Ref<Vmenu> App::buildMainMenu() {
    Ref<Vmenu> menu = make<Vmenu>();
    addItem(menu, "New Game", kNewGame);
    if (m_campaignPos != 0) addItem(menu, "Resume", kResume);
    addItem(menu, m_soundOff != 0 ? "Sound: Off" : "Sound: On", kSound);
    if (host().canToggleFullscreen()) addItem(menu, "Fullscreen", kFullscreen);
    if (host().desktop()) addItem(menu, "Settings", kSettings);
    addItem(menu, "Help", kHelp);
    addItem(menu, "About", kAbout);
    addItem(menu, "Exit", kExit);
    // With a campaign on, a key pressed without looking goes back to it.
    if (m_campaignPos != 0) menu->selectByCode(kResume);
    if (m_smallFont.get() != Vtext::defaultFont()) skinMenu(menu);
    return menu;
}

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

void App::showAbout() {
    m_screenName = "about";
    Ref<Vsprite> box = make<Vsprite>();
    box->setFill(kPanelFill);
    int32_t width = 0;
    for (const char* line : kNoticeLines) width = std::max(width, Vtext::defaultFont()->stringWidth(literal(line)));
    box->setSize(width + 4 * layoutMargin(), 2 * layoutMargin());
    Ref<Vsprite> text;
    box->addTextCentered(text, literal(kProductLine));
    for (const char* line : kNoticeLines) box->addTextCentered(text, literal(line));
    box->setSize(box->m_width, box->m_height + 2 * layoutMargin());
    add(box);
    // A new screen size places the box again; the wait goes on with the time that is left.
    for (int32_t left = kAboutMs; left > 0 && isRunning();) {
        box->setScale(uiScale(m_height) << kFixedShift);
        box->centerIn(0, 0, m_width, m_height);
        const int32_t width = m_width;
        const int32_t height = m_height;
        const int32_t start = host().tickCount();
        if (waitKey(left, 0) != kWaitOver || (width == m_width && height == m_height)) break;
        left -= ticksBetween(start, host().tickCount());
    }
    discardTree(box);
}

bool App::showNewGame() {
    const char* shown = m_screenName;
    m_screenName = "newgame";
    Ref<Vmenu> menu = buildNewGameMenu();
    showMenuNode(menu);
    bool chosen = false;
    while (isRunning()) {
        if (applySize()) showMenuNode(menu);
        screenFrame();
        const int32_t key = nextKey();
        const int32_t code = menu->handleKey(key, m_tapX.load(std::memory_order_acquire),
                                             m_tapY.load(std::memory_order_acquire));
        m_tapX.store(0, std::memory_order_relaxed);
        m_tapY.store(0, std::memory_order_relaxed);
        if (closesMenu(code) || code == kBack) break;
        if (code == kLevel) {
            // Left steps the level back; Enter and Right step it on.
            m_difficulty = (m_difficulty + (key == kKeyLeft ? 2 : 1)) % 3;
            setItemText(menu, kLevelChanged[m_difficulty]);
        }
        if (sideOfCode(code) != 0) {
            chooseSide(sideOfCode(code));
            chosen = true;
            break;
        }
    }
    discardTree(menu);
    m_screenName = shown;
    return chosen;
}

bool App::askAbandon() {
    const char* shown = m_screenName;
    m_screenName = "abandon";
    QuestionScreen question(kAbandonQuestion);
    question.enter(*this);
    QuestionScreen::Answer answer = QuestionScreen::Answer::waiting;
    while (isRunning() && answer == QuestionScreen::Answer::waiting) {
        if (applySize()) question.place(m_width, m_height);
        screenFrame();
        const int32_t key = nextKey();
        answer = question.tick(key, m_tapX.load(std::memory_order_acquire), m_tapY.load(std::memory_order_acquire));
        m_tapX.store(0, std::memory_order_relaxed);
        m_tapY.store(0, std::memory_order_relaxed);
    }
    question.leave();
    m_screenName = shown;
    return answer == QuestionScreen::Answer::yes;
}

Ref<Vmenu> App::buildNewGameMenu() {
    Ref<Vmenu> menu = make<Vmenu>();
    addItem(menu, "Allied Ace", kAllied);
    addItem(menu, "German Ace", kGerman);
    addItem(menu, "Soviet Ace", kSoviet);
    addItem(menu, kLevelOpening[std::clamp(m_difficulty, 0, 2)], kLevel);
    addItem(menu, "Back", kBack);
    menu->selectByCode(codeOfSide(m_side));
    if (m_smallFont.get() != Vtext::defaultFont()) skinMenu(menu);
    return menu;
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
