// The desktop's Settings menu: Controls (rebinding by pressing the new key, mouse aim, reset), Video and
// Sound. Every change is kept in the settings file at once; nothing else writes it.
#include "game/screens/SettingsScreen.h"

#include <string>
#include <vector>

#include "game/App.h"
#include "game/FrameLoop.h"
#include "runtime/Host.h"
#include "runtime/RenderSettings.h"
#include "scene/GameKeys.h"
#include "text/Vtext.h"

namespace korvane {

namespace {

// Item codes are 100 plus the item's index on its page; the Reset and Back codes lie below 100, so
// choose can tell them apart from items by a range check.
constexpr int32_t kFirstItem = 100;
constexpr int32_t kResetItem = 97;
constexpr int32_t kBackItem = 66;
// A rebinding that hears nothing for this long is given up.
constexpr int32_t kRebindMs = 5000;

// How an item shows and changes its setting.
enum class ItemKind { binding, padBinding, flag, number, submenu };

// One row of a page; submenus hold no setting and carry Setting::count in its place.
struct Item {
    const char* label;
    ItemKind kind;
    Setting setting;
    // Numbers step by this much between the entry's limits; submenus name their page.
    int32_t step;
};

// These values index both kPages and kPageSections, so the order of the enumerators, the page
// table and the section names must match.
enum Page : int32_t { kTop, kControls, kGamepad, kVideo, kSound };

// The page is not checked: it must be one of the five Page values. The table is built on the first
// call and lives on.
const std::vector<Item>& pageItems(int32_t page) {
    static const std::vector<Item> kPages[] = {
        {{"Controls", ItemKind::submenu, Setting::count, kControls},
         {"Gamepad", ItemKind::submenu, Setting::count, kGamepad},
         {"Video", ItemKind::submenu, Setting::count, kVideo},
         {"Sound", ItemKind::submenu, Setting::count, kSound}},
        {{"Left", ItemKind::binding, Setting::keyLeft, 0},
         {"Right", ItemKind::binding, Setting::keyRight, 0},
         {"Forward", ItemKind::binding, Setting::keyForward, 0},
         {"Back", ItemKind::binding, Setting::keyBack, 0},
         {"Fire", ItemKind::binding, Setting::keyFire, 0},
         {"Gun up", ItemKind::binding, Setting::keyGunUp, 0},
         {"Gun down", ItemKind::binding, Setting::keyGunDown, 0},
         {"Map", ItemKind::binding, Setting::keyMap, 0},
         {"Aim", ItemKind::binding, Setting::keyAim, 0},
         {"Pause", ItemKind::binding, Setting::keyMenu, 0},
         {"Mouse aim", ItemKind::flag, Setting::mouseAim, 0},
         {"Mouse speed", ItemKind::number, Setting::mouseSensitivity, 1}},
        {{"Fire", ItemKind::padBinding, Setting::padFire, 0},
         {"Aim", ItemKind::padBinding, Setting::padAim, 0},
         {"Map", ItemKind::padBinding, Setting::padMap, 0},
         {"Pause", ItemKind::padBinding, Setting::padMenu, 0},
         {"Select", ItemKind::padBinding, Setting::padSelect, 0},
         {"Back", ItemKind::padBinding, Setting::padBack, 0},
         {"Dead zone", ItemKind::number, Setting::padDeadZone, 5}},
        {{"Interface size", ItemKind::number, Setting::uiScale, 1},
         {"Start fullscreen", ItemKind::flag, Setting::fullscreen, 0},
         {"Render threads", ItemKind::number, Setting::renderThreads, 1},
         {"Render scale", ItemKind::number, Setting::renderScale, 25}},
        {{"Master", ItemKind::number, Setting::volumeMaster, 10},
         {"Effects", ItemKind::number, Setting::volumeEffects, 10},
         {"Music", ItemKind::number, Setting::volumeMusic, 10}},
    };
    return kPages[page];
}

// Section names given to resetSection, by page; the top page has no Reset item, so its name is
// never used.
const char* const kPageSections[] = {"", "controls", "gamepad", "video", "sound"};

// Builds "label: value". Flags show On or Off. A number at zero whose entry allows zero shows
// "Auto", except for the three volumes. Render scale shows its own label. Any value still empty,
// such as an unbound key, shows "(none)".
std::string itemText(const Item& item) {
    if (item.kind == ItemKind::submenu) return item.label;
    const Settings& settings = host().settings();
    std::string value = settings.text(item.setting);
    if (item.kind == ItemKind::flag) value = settings.flag(item.setting) ? "On" : "Off";
    if (item.kind == ItemKind::number && settings.number(item.setting) == 0 &&
        settingEntry(item.setting).minimum == 0 && item.setting != Setting::volumeMaster &&
        item.setting != Setting::volumeEffects && item.setting != Setting::volumeMusic) {
        value = "Auto";
    }
    if (item.setting == Setting::renderScale) value = renderScaleLabel(settings.number(item.setting));
    if (value.empty()) value = "(none)";
    return std::string(item.label) + ": " + value;
}

// Left lowers, anything else raises; past an end the value wraps to the other.
void stepSetting(const Item& item, int32_t key) {
    Settings& settings = host().settings();
    if (item.kind == ItemKind::flag) {
        settings.setNumber(item.setting, settings.flag(item.setting) ? 0 : 1);
        return;
    }
    // A negative answer means this is not one of the video settings stepped here, and the generic
    // step below applies.
    if (const int32_t video = steppedVideoSetting(item.setting, settings.number(item.setting), key != kKeyLeft);
        video >= 0) {
        settings.setNumber(item.setting, video);
        return;
    }
    const SettingEntry& entry = settingEntry(item.setting);
    // With limits 0..100 and step 10, Right at 100 gives 110, which wraps to 0; Left at 0 gives
    // -10, which wraps to 100.
    int32_t value = settings.number(item.setting) + (key == kKeyLeft ? -item.step : item.step);
    if (value > entry.maximum) value = entry.minimum;
    if (value < entry.minimum) value = entry.maximum;
    settings.setNumber(item.setting, value);
}

// The chosen item shows new text (made afresh: a menu's own texts are literals, these change).
void showItemText(Vmenu* menu, const std::string& text) {
    // The selected node may not be a text item; then nothing changes.
    Ref<Vsprite> node = menu->selectedTextItem();
    if (Vtext* item = dynamic_cast<Vtext*>(node.get())) {
        item->setText(String::copyOf(text.c_str(), static_cast<int32_t>(text.size())));
    }
}

// The sound system plays at the levels just set.
void applySoundLevels() {
    const Settings& settings = host().settings();
    host().setSoundLevels(settings.number(Setting::volumeMaster), settings.number(Setting::volumeEffects),
                          settings.number(Setting::volumeMusic));
}

// Item i gets code kFirstItem + i. Only Controls and Gamepad get a Reset item, and every page, the
// top one included, ends with Back.
Ref<Vmenu> buildPage(int32_t page) {
    Ref<Vmenu> menu = make<Vmenu>();
    const std::vector<Item>& items = pageItems(page);
    for (size_t i = 0; i < items.size(); ++i) {
        const std::string text = itemText(items[i]);
        menu->addItem(String::copyOf(text.c_str(), static_cast<int32_t>(text.size())),
                      kFirstItem + static_cast<int32_t>(i));
    }
    if (page == kControls || page == kGamepad) menu->addItem(literal("Reset to defaults"), kResetItem);
    menu->addItem(literal("Back"), kBackItem);
    return menu;
}

}  // namespace

void App::showSettings() { m_loop.push(make<SettingsScreen>(*this)); }

void SettingsScreen::enter() {
    m_pages = {kTop};
    m_menu = buildPage(kTop);
    m_app.showMenuNode(m_menu);
}

void SettingsScreen::tick(Command& command) {
    m_app.logScreen("settings");
    // Once the app stops running, the screen leaves at once.
    if (!m_app.isRunning()) {
        m_loop->pop(0);
        return;
    }
    // While a binding is being given, keys go to listen and never reach the menu.
    if (m_rebinding >= 0) {
        listen(command);
        return;
    }
    const int32_t key = command.takeKey();
    const int32_t code = m_menu->handleKey(key, command.tapX, command.tapY);
    // The tap is cleared after the menu has used it, so that it is not handled again on the next
    // tick.
    m_app.m_tapX.store(0, std::memory_order_relaxed);
    m_app.m_tapY.store(0, std::memory_order_relaxed);
    // The page is read before choose, because choose may push or pop m_pages.
    const int32_t page = m_pages.back();
    const int32_t next = choose(key, code);
    // Back from the top page empties the stack, and the screen itself is popped.
    if (m_pages.empty()) {
        m_loop->pop(0);
        return;
    }
    if (next < 0) return;
    // When the same page is rebuilt, as after Reset, the selection is kept; a newly opened page
    // starts at its first item.
    const int32_t selected = next == page ? m_menu->selectedIndex() : 0;
    discardTree(m_menu);
    m_menu = buildPage(next);
    m_menu->selectIndex(selected);
    m_app.showMenuNode(m_menu);
}

// Every key now is the new binding, not a command: the menu hears nothing until it is given.
void SettingsScreen::listen(Command& command) {
    command.takeKey();
    const Item& item = pageItems(m_pages.back())[static_cast<size_t>(m_rebinding)];
    const bool pad = item.kind == ItemKind::padBinding;
    std::string name = host().takeLastInput();
    // Gamepad input arrives with a "pad:" prefix, which is stripped before the name is stored.
    const bool fromPad = name.rfind("pad:", 0) == 0;
    if (fromPad) name = name.substr(4);
    m_waited += m_app.m_frameTime;
    // Input counts only if it comes from the device the item binds, so a key pressed for a gamepad
    // item is ignored.
    const bool heard = !name.empty() && fromPad == pad;
    if (heard) host().settings().setInputs(item.setting, {name});
    // The screen keeps waiting until input is heard or kRebindMs has passed. A timeout keeps the
    // old binding, and the file is saved only when a binding was heard.
    if (!heard && m_waited <= kRebindMs) return;
    if (heard) host().saveSettings();
    // Queued keys are drained so the key just bound does not also act as a menu command.
    while (command.takeKey() != kKeyNone) {
    }
    showItemText(m_menu, itemText(item));
    m_rebinding = -1;
}

// What the menu's answer does; the page to show next (-1: the page stays as it is).
int32_t SettingsScreen::choose(int32_t key, int32_t code) {
    const int32_t page = m_pages.back();
    const std::vector<Item>& items = pageItems(page);
    // Back pops a page and returns the one below it; an emptied stack returns -1, and tick then
    // closes the screen.
    if (code == kBackItem || code == kKeyBack || code == kKeySoftRight || code == kKeyDigit0) {
        m_pages.pop_back();
        return m_pages.empty() ? -1 : m_pages.back();
    }
    // Reset on Controls also resets the mouse section. It returns the current page so the page is
    // rebuilt with the default values.
    if (code == kResetItem) {
        host().settings().resetSection(kPageSections[page]);
        if (page == kControls) host().settings().resetSection("mouse");
        host().saveSettings();
        return page;
    }
    // Any other code outside this page's item range leaves the page as it is.
    if (code < kFirstItem || code >= kFirstItem + static_cast<int32_t>(items.size())) return -1;
    const Item& item = items[static_cast<size_t>(code - kFirstItem)];
    const bool sideways = key == kKeyLeft || key == kKeyRight;
    // Left or Right on a submenu or a binding opens nothing; such items are neither flags nor
    // numbers, so they also fall through the step below unchanged.
    if (item.kind == ItemKind::submenu && !sideways) {
        m_pages.push_back(item.step);
        return item.step;
    }
    if ((item.kind == ItemKind::binding || item.kind == ItemKind::padBinding) && !sideways) {
        // Input left over from before the choice is taken away, so only input that comes
        // afterwards can become the binding.
        m_rebinding = code - kFirstItem;
        m_waited = 0;
        host().takeLastInput();
        showItemText(m_menu, std::string(item.label) + ": press a new key");
        return -1;
    }
    if (item.kind == ItemKind::flag || item.kind == ItemKind::number) {
        stepSetting(item, key);
        host().saveSettings();
        // Volume changes reach the sound system at once.
        if (page == kSound) applySoundLevels();
        showItemText(m_menu, itemText(item));
        // A new interface size needs the menu shown again so that it lays out at that size.
        if (item.setting == Setting::uiScale) m_app.showMenuNode(m_menu);
    }
    return -1;
}

void SettingsScreen::draw(int32_t) { m_app.redraw(0, 0); }

void SettingsScreen::layout() { m_app.showMenuNode(m_menu); }

// The menu tree is discarded when the screen leaves; tick does the same before it builds each new
// page.
void SettingsScreen::leave() { discardTree(m_menu); }

}  // namespace korvane
