// The heads-up display: building the panel, radar and key labels, their per-frame update and placement.
#include "game/Hud.h"

#include <algorithm>

#include "game/BattleRules.h"
#include "game/UiScale.h"
#include "scene/GameKeys.h"

namespace korvane {

namespace {

constexpr int32_t kHudDepth = -1000 << kFixedShift;
constexpr int32_t kBlipSize = 4;
constexpr uint32_t kEnemyBlip = 0xFFFFC0C0;
constexpr uint32_t kTruckBlip = 0xFF80FF80;
// Where a blip goes when its vehicle is not to be shown.
constexpr int32_t kOffRadar = 10000;
// The truck is parked beyond this x while it waits.
constexpr int32_t kTruckParkedX = 327680000;
// Radar offsets are quarter raw units; beyond this the vehicle is shown at the spawn-side rim.
constexpr int32_t kRadarFar = 81920000;
// Quarter-unit x offset given to a vehicle that is too far east or off the scene; updateRadar
// negates it for spawn side 3.
constexpr int32_t kRimOffset = 3276800;
// Fuel shown as 5 or less, and rounds or armour below these, keep their lines lit.
constexpr int32_t kLowFuel = 163840;
constexpr int32_t kLowRounds = 5;
constexpr int32_t kLowArmor = 5;

// Key labels: text, code and icon (-1: none) of the driving and aiming sets.
struct LabelItem {
    const char* drive;
    const char* aim;
    int32_t icon;
};
// buildLegend walks this table in order, so its order is the order of the text menu's items.
constexpr LabelItem kLabels[] = {
    {"0 Menu", "0 Menu", -1},  {"2 Go", "2 Up", 40},       {"4 Left", "4 Left", 36}, {"5 Fire", "5 Fire", -1},
    {"6 Right", "6 Right", 38}, {"8 Back", "8 Down", 34}, {"3 View", "3 View", -1}, {"9 Aim", "9 Drive", -1},
};

// Picture buttons in the order layoutButtons arranges them: '0' '2' on top, '3' '8' below, the rest along
// the bottom.
struct ButtonItem {
    int32_t code;
    int32_t picture;
};
constexpr ButtonItem kButtons[] = {{digitKey(0), 37}, {digitKey(2), 40}, {digitKey(3), 41}, {digitKey(8), 34},
                                   {digitKey(9), 33}, {digitKey(4), 36}, {digitKey(6), 38}, {digitKey(5), 39}};
// Only in the aiming set, and only for the '9' button, does this picture replace the table's
// picture.
constexpr int32_t kAimButtonPicture = 35;

}  // namespace

// For example, damage 47 shows 3, which is below kLowArmor, and damage 60 shows 0.
int32_t armorShown(int32_t damage) { return std::clamp(50 - damage, 0, 99); }

void Hud::build(Vilib* pictures, int32_t buttonSize, bool touch) {
    // Stored first, because buildLegend reads m_buttonSize to choose between picture buttons and
    // text items.
    m_buttonSize = buttonSize;
    m_driveLegend = buildLegend(false, touch);
    m_aimLegend = buildLegend(true, touch);
    m_statusPanel = make<Vsprite>();
    m_statusPanel->setDepth(kHudDepth);
    m_statusPanel->setFill(kPanelColour);
    Ref<Vsprite> line;
    // Each call leaves its new line node in `line`, which is kept as that line's text before the
    // next call reuses the reference.
    m_statusPanel->addNumberTextBelow(line, literal("Enemy:\t"), 2);
    m_enemyLine = static_cast<Vtext*>(line.get());
    m_statusPanel->addNumberTextBelow(line, literal("Rounds:\t"), 2);
    m_roundsLine = static_cast<Vtext*>(line.get());
    m_statusPanel->addNumberTextBelow(line, literal("Fuel:\t"), 2);
    m_fuelLine = static_cast<Vtext*>(line.get());
    m_statusPanel->addNumberTextBelow(line, literal("Armor:\t"), 2);
    m_armorLine = static_cast<Vtext*>(line.get());
    // Runs after all four lines exist, since it measures each of them.
    fitPanel();
    // Depth 0 like the buttons' icons: a picture is tested against the frame's depth, and nothing is nearer.
    m_radar = make<Vsprite>();
    m_radar->setPicture(pictures, kRadarPicture);
}

// The panel is as wide as its widest line with two digits in the number field.
void Hud::fitPanel() {
    int32_t width = 0;
    for (Vtext* line : {m_enemyLine.get(), m_roundsLine.get(), m_fuelLine.get(), m_armorLine.get()}) {
        if (line == nullptr) continue;
        const int32_t shown = line->getNumber();
        // Each line is measured showing a two-digit sample, then its real number is put back, so
        // the panel fits any two-digit value.
        line->setNumber(88);
        width = std::max(width, line->m_width);
        line->setNumber(shown);
    }
    // The panel only grows, never shrinks below its current width.
    m_statusPanel->setSize(std::max(m_statusPanel->m_width, width + 2 * layoutMargin()), m_statusPanel->m_height);
}

Ref<Vmenu> Hud::buildLegend(bool aiming, bool touch) {
    Ref<Vmenu> menu = make<Vmenu>();
    if (m_buttonSize > 0) {
        menu->m_buttonSize = m_buttonSize;
        for (const ButtonItem& item : kButtons) {
            const bool aimButton = aiming && item.code == kKeyDigit9;
            menu->addButton(item.code, aimButton ? kAimButtonPicture : item.picture);
        }
        return menu;
    }
    for (const LabelItem& item : kLabels) {
        const char* text = aiming ? item.aim : item.drive;
        if (item.icon >= 0) {
            menu->addTextWithIcon(text, item.icon);
        } else {
            menu->addText(text);
        }
    }
    return menu;
}

void Hud::fadeItem(Vsprite* item, int32_t frameTime) {
    // A line already at or below the rest level is left alone. For example, alpha 17000 with a 200
    // ms frame drops by 800, then is held at 16384.
    if (item->m_alpha <= kLineRest) return;
    item->setAlpha(std::max(kLineRest, item->m_alpha - 4 * frameTime));
}

Ref<Vtext> Hud::addStatusLine(Vilib* pictures, int32_t picture) {
    Ref<Vsprite> icon = make<Vsprite>();
    icon->setPicture(pictures, picture);
    icon->setAlpha(24576);
    m_statusPanel->addBelow(icon);
    Ref<Vtext> text = make<Vtext>(literal(""));
    text->setAlpha(24576);
    text->setDigits(2);
    text->setNumber(0);
    m_statusPanel->add(text);
    // m_y is fixed point, so it is shifted to pixels before the 3-pixel drop below the icon's top.
    text->setPosition(32, (icon->m_y >> kFixedShift) + 3);
    m_statusPanel->setSize(std::max(m_statusPanel->m_width, text->m_width + 32), m_statusPanel->m_height);
    return text;
}

void Hud::updateStatus(Vsprite* screen, Tank* player, Truck* truck, int32_t enemiesLeft, bool keyPressed,
                       int32_t frameTime) {
    const bool scavenging = truck != nullptr && truck->m_supplies >= 1;
    // Numbers put up before the battle's first frame count as not yet shown, so they light up as new.
    const bool preview = m_previewed;
    m_previewed = false;
    // With a preview pending, -1 never equals a real count, so the enemy line lights and low
    // rounds or armour count as changed.
    const auto shown = [preview](Vtext* line) { return preview ? -1 : line->getNumber(); };
    bool lit = false;
    const auto light = [&lit](Vsprite* line) {
        line->setAlpha(kLineLit);
        lit = true;
    };
    // Low fuel, or a truck with supplies, relights the fuel line on every frame rather than only
    // on a change.
    if (player->m_fuel > kLowFuel && !scavenging) {
        fadeItem(m_fuelLine, frameTime);
    } else {
        light(m_fuelLine);
    }
    // A low round count lights only when it differs from the number on the panel, so an unchanged
    // low count fades like the others.
    if (scavenging || (player->m_rounds <= kLowRounds && player->m_rounds != shown(m_roundsLine))) {
        player->m_rounds = std::max(0, player->m_rounds);
        light(m_roundsLine);
    } else {
        fadeItem(m_roundsLine, frameTime);
    }
    const int32_t armor = armorShown(player->m_damage);
    if (scavenging || (armor < kLowArmor && armor != shown(m_armorLine))) {
        light(m_armorLine);
    } else {
        fadeItem(m_armorLine, frameTime);
    }
    if (shown(m_enemyLine) == enemiesLeft) {
        fadeItem(m_enemyLine, frameTime);
    } else {
        light(m_enemyLine);
    }
    // While the panel is off screen and nothing lit, the return skips the supply transfer and the
    // number update.
    if (!m_statusPanel->hasParent()) {
        if (!lit) return;
        screen->add(m_statusPanel);
    }
    if (truck != nullptr) transferSupplies(truck, player);
    // Written after all the comparisons above, so the next frame compares against the values set
    // on this frame.
    setNumbers(player, enemiesLeft);
    // The panel comes down only when no line lit on this frame and a key was pressed.
    if (!lit && keyPressed) m_statusPanel->removeFromParent();
}

void Hud::setNumbers(Tank* player, int32_t enemiesLeft) {
    m_enemyLine->setNumber(enemiesLeft);
    m_roundsLine->setNumber(player->m_rounds);
    // Fuel is kept in fixed point; the shift gives whole units, and a negative value is shown as
    // 0.
    m_fuelLine->setNumber(std::max(0, player->m_fuel >> kFixedShift));
    m_armorLine->setNumber(armorShown(player->m_damage));
}

void Hud::previewStatus(Tank* player, int32_t enemiesLeft) {
    setNumbers(player, enemiesLeft);
    // Set after the numbers, so the next updateStatus treats them as new.
    m_previewed = true;
}

void Hud::registerBlip(Vsprite* vehicle, int32_t tag) {
    // The vehicle's tag is what updateRadar reads to tell enemies from the truck.
    vehicle->setTag(tag);
    Ref<Vsprite> blip = make<Vsprite>();
    blip->setSize(kBlipSize, kBlipSize);
    blip->setFill(tag == kTagTruck ? kTruckBlip : kEnemyBlip);
    blip->setPosition(kOffRadar, kOffRadar);
    // updateRadar pairs the nth blip with the nth object of tag 2 or more in the world's list, so
    // blips must be registered in that same order.
    m_radar->append(blip);
}

void Hud::updateRadar(Vphysics* world, Tank* player, int32_t spawnSide, int32_t viewHeading) {
    Vsprite* blip = m_radar->m_firstChild;
    for (Vphob* object = world->m_head; object != nullptr && blip != nullptr; object = object->m_nextInWorld) {
        // Shells, tags 0 and 1, get no blip and do not advance to the next blip.
        if (object->m_tag < kTagEnemy) continue;
        const bool away = !object->hasParent();
        if (object->m_tag == kTagTruck && (away || object->m_x3 > kTruckParkedX)) {
            blip->setPosition(kOffRadar, kOffRadar);
        } else {
            // The difference is taken in 64 bits, so coordinates far apart cannot overflow, then
            // quartered. For example, 10,000,000 less 2,000,000 gives 2,000,000.
            const int64_t dx = (static_cast<int64_t>(object->m_x3) - player->m_x3) >> 2;
            const int64_t dz = (static_cast<int64_t>(object->m_z3) - player->m_z3) >> 2;
            int32_t ox = spawnSide == 3 ? -kRimOffset : kRimOffset;
            int32_t oz = 0;
            // Only dx is compared with kRadarFar, so only a vehicle far to the east, or one off
            // the scene, goes to the rim.
            if (dx <= kRadarFar && !away) {
                ox = static_cast<int32_t>(dx);
                oz = static_cast<int32_t>(dz);
            }
            const BlipPosition at = blipPosition(ox, oz, viewHeading);
            blip->setPosition(at.x, at.y);
            blip->setFill(object->m_tag == kTagTruck ? kTruckBlip : kEnemyBlip);
        }
        blip = blip->m_next;
    }
}

void Hud::moveTagged(Vsprite* node, int32_t tag, int32_t x, int32_t y) {
    for (Vsprite* child = node->m_firstChild; child != nullptr; child = child->m_next) {
        // Every child carrying the tag moves, not only the first one found.
        if (child->m_tag == tag) child->setPosition(x, y);
    }
}

Vmenu* Hud::legend(bool aiming) { return aiming ? m_aimLegend.get() : m_driveLegend.get(); }

void Hud::addToScreen(Vsprite* screen, Vsprite* node) {
    // A node that already has a parent is not added again, so repeated layouts are harmless.
    if (!node->hasParent()) screen->add(node);
}

void Hud::removeLegends() {
    if (m_driveLegend) m_driveLegend->removeFromParent();
    if (m_aimLegend) m_aimLegend->removeFromParent();
}

void Hud::layoutDesktop(Vsprite* screen) {
    const int32_t factor = uiScale(screen->m_height);
    removeLegends();
    m_statusPanel->setScale(factor << kFixedShift);
    m_radar->setScale(factor << kFixedShift);
    // Right-aligned at the top. For example, a 1280-pixel screen with factor 2 puts the radar at x
    // 1152.
    m_radar->setPosition(screen->m_width - kRadarWidth * factor, 0);
    addToScreen(screen, m_radar);
}

void Hud::layoutHud(Vsprite* screen, bool aiming) {
    // Before build there are no menus to place.
    if (!m_driveLegend) return;
    if (host().desktop()) {
        layoutDesktop(screen);
        return;
    }
    Vmenu* menu = legend(aiming);
    const int32_t size = menu->m_buttonSize;
    // Both menus come off first, so switching between driving and aiming never leaves two legends
    // on screen.
    if (!menu->hasParent()) {
        removeLegends();
        screen->add(menu);
        if (size == 0) menu->selectByCode(kKeyDigit9);
    } else if (size == 0 && menu->selectedIndex() == 0) {
        menu->selectByCode(kKeyDigit9);
    }
    const int32_t width = screen->m_width;
    const int32_t height = screen->m_height;
    // Text labels are right-aligned; picture buttons are laid out above the status panel's height
    // and start at x 0.
    int32_t x = width - menu->m_width;
    if (size != 0) {
        menu->layoutButtons(width, height - m_statusPanel->m_height);
        x = 0;
    }
    int32_t y = height - menu->m_height;
    if (m_legendShown) {
        addToScreen(screen, m_statusPanel);
        addToScreen(screen, m_radar);
    } else {
        Vsprite* first = menu->m_firstChild;
        if (size != 0) {
            // With the legend hidden, a button menu shrinks to its first button, which sits in the
            // corner. For example, firstX 8, size 48 and height 480 give y 424.
            const int32_t firstX = first->m_x >> kFixedShift;
            first->setPosition(firstX, 0);
            menu->setSize(size, menu->m_height);
            y = height - firstX - size;
            m_radar->removeFromParent();
        } else {
            // A text menu keeps only its first row above the bottom edge, and the radar stays up.
            y = height - first->m_height;
            addToScreen(screen, m_radar);
        }
        m_statusPanel->removeFromParent();
    }
    menu->setPosition(x, y);
}

void Hud::hideLegend(Vsprite* screen, bool aiming) {
    // Does nothing when the legend is already hidden, so it avoids a needless layout.
    if (!m_legendShown) return;
    m_legendShown = false;
    layoutHud(screen, aiming);
}

void Hud::setButtonAlpha(int32_t alpha) {
    // Both menus are set, so switching between driving and aiming keeps the opacity.
    if (m_driveLegend) m_driveLegend->setButtonAlpha(alpha);
    if (m_aimLegend) m_aimLegend->setButtonAlpha(alpha);
}

}  // namespace korvane
