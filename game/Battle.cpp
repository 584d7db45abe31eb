// The battle: level start, set-up, the frame loop with its keys and commands, camera and map follow, and
// the end of a battle.
#include "game/Battle.h"

#include <algorithm>
#include <cstdio>

#include "engine3d/ModelRegistry.h"
#include "game/BattleRules.h"
#include "game/Campaign.h"
#include "game/Level.h"
#include "game/Shell.h"
#include "game/Tracer.h"
#include "scene/GameKeys.h"

namespace korvane {

namespace {

// A tick of the battle's frame loop.
constexpr int32_t kFrameMs = 64;
// Fill colour of the screen around the map while the map view is shown; showMap sets it and
// showTerrainView puts the fill back to 0.
constexpr uint32_t kMapSurround = 0xFF182018;
// Chase camera: distance behind the tank and height above it, while driving, aiming and after the end.
constexpr int32_t kDriveDistance = tunedUnits(10);
// Used only by cameraFollow. Aiming pulls the camera farther back and to kAimHeight. A tank that
// has left the scene is watched from kWreckDistance, with the heading turned by kWreckTurn.
constexpr int32_t kAimDistance = tunedUnits(20, 3);
constexpr int32_t kAimHeight = tunedUnits(4);
constexpr int32_t kWreckDistance = tunedUnits(25, 2);
constexpr int32_t kWreckTurn = degrees(20);
// Least height of the camera above the ground under it, whatever the tank's own height.
constexpr int32_t kCameraClearance = 131072;
// Pitch of the screen while the map view is shown.
constexpr int32_t kLookDown = -8192;
// showMap switches between these two horizons and showTerrainView switches back; levelStart also
// sets the battle's one.
constexpr int32_t kBattleHorizon = 4096;
constexpr int32_t kMapHorizon = 0x4000;
// Idle repeats: a held action after 500 ms, a held up key while aiming after 1000 ms.
constexpr int32_t kRepeatMs = 500;
constexpr int32_t kAimRepeatMs = 1000;
// The last enemy spawned is put 30 units ahead of the player, within 15 degrees either side.
constexpr int32_t kAheadSpread = 5461;
constexpr int32_t kAheadHalf = 2730;
constexpr int32_t kAheadDistance = 60;
// Armour handed to createTank: the player's tank gets kPlayerArmor, each spawned enemy gets
// kEnemyArmor.
constexpr int32_t kPlayerArmor = 50;
constexpr int32_t kEnemyArmor = 2;
// Radar placement after a resize on non-desktop hosts: kRadarInset from the right edge, kRadarTop
// from the top. setUp instead puts it at the width minus kRadarWidth, at the top.
constexpr int32_t kRadarTop = 4;
constexpr int32_t kRadarInset = 68;
// Record field of the saved battle position (x); 0 when there is no battle to resume.
constexpr int32_t kRecordResumeX = 10;

// True only for the digit keys 2, 4, 6 and 8. frameKey repeats a held select only while the
// legend's selected item carries one of these tags.
bool isDrivingLabel(int32_t code) {
    return code == digitKey(2) || code == digitKey(4) || code == digitKey(6) || code == digitKey(8);
}

}  // namespace

// The game state gets the screen, a physics world of its own and the picture library. The terrain
// view, the map and the player's tank are attached later by startUp and levelStart.
Battle::Battle(V3dView* screen, BattleScreens* screens, Vilib* pictures)
    : m_screen(screen), m_game(make<GameState>(screen, nullptr, make<Vphysics>(), pictures)), m_hud(make<Hud>()),
      m_aimMarks(make<AimMarks>()), m_hint(make<HintLine>()), m_mapMarks(make<MapMarks>()),
      m_tutor(make<Tutorial>()), m_screens(screens) {}

Battle::~Battle() = default;

void Battle::fadeItem(Vsprite* item) { m_hud->fadeItem(item, m_screen->m_frameTime); }

void Battle::moveTagged(Vsprite* node, int32_t tag, int32_t x, int32_t y) { m_hud->moveTagged(node, tag, x, y); }

void Battle::updateRadar() {
    m_hud->updateRadar(m_game->m_physics, m_playerTank, m_game->m_spawnSide, m_screen->m_angleY);
}

void Battle::registerBlip(Vsprite* vehicle, int32_t tag) { m_hud->registerBlip(vehicle, tag); }

// The heads-up status reads the player's tank, the convoy truck and the enemies still to destroy.
// keyPressed is the frame's m_pressed.
void Battle::updateStatus(bool keyPressed) {
    m_hud->updateStatus(m_screen, m_playerTank, m_convoyTruck, enemiesLeft(), keyPressed, m_screen->m_frameTime);
}

Ref<Vtext> Battle::addStatusLine(int32_t picture) { return m_hud->addStatusLine(m_game->m_pictures, picture); }

Ref<Tank> Battle::createTank(int32_t type, int32_t armor) { return korvane::createTank(m_game, type, armor); }

// Builds what outlives single battles: the player's tank, the map and the heads-up display.
// buildHud needs the pictures the game state already holds.
void Battle::startUp(int32_t buttonSize, bool touch) {
    createPlayerTank();
    buildMap();
    buildHud(buttonSize, touch);
}

void Battle::createPlayerTank() {
    // A side outside kSideAllied..kSideSoviet falls back to kSideAllied before the tank type is
    // chosen from it.
    if (m_side < kSideAllied || m_side > kSideSoviet) m_side = kSideAllied;
    // A tank given up for another side is taken apart; if a battle was on, it is being left, and the next
    // level start drops the tank from the world with the rest.
    discardTree(m_playerTank);
    m_playerTank = createTank(playerTankType(m_side), kPlayerArmor);
}

void Battle::buildMap() {
    // The map is built once and reused by every level. levelStart calls this too, so a map exists
    // even when startUp has not built it.
    if (!m_map) m_map = korvane::buildMap();
}

void Battle::buildHud(int32_t buttonSize, bool touch) {
    m_touch = touch;
    // These Vmenu defaults are set before the HUD builds its menus, so that those menus take them
    // up.
    Vmenu::setDefaultPanelColour(kPanelColour);
    Vmenu::setTouchScreen(touch);
    Vmenu::setButtonPictures(m_game->m_pictures);
    m_hud->build(m_game->m_pictures, buttonSize, touch);
    m_aimMarks->build(m_game->m_pictures);
    m_hint->build();
    // The legend starts shown only when the layout has touch buttons (buttonSize above 0).
    m_hud->m_legendShown = buttonSize > 0;
}

// Tears down in order: advice overlays, then the HUD's trees, then the world's bodies, then the
// game state's views, then the player's tank. Every step checks for null, so dispose also runs on
// a half-built battle. The back-pointers are cleared last.
void Battle::dispose() {
    hideAdvice();
    if (m_hud) {
        m_hud->removeLegends();
        // The casts give the braced list a single element type, Vsprite*, so the range-for can
        // deduce std::initializer_list<Vsprite*>.
        for (Vsprite* node : {static_cast<Vsprite*>(m_hud->m_statusPanel.get()), m_hud->m_radar.get(),
                              static_cast<Vsprite*>(m_hud->m_driveLegend.get()),
                              static_cast<Vsprite*>(m_hud->m_aimLegend.get())}) {
            discardTree(node);
        }
    }
    if (m_game) {
        // clearExcept with nullptr keeps no body at all in the world.
        if (m_game->m_physics) m_game->m_physics->clearExcept(nullptr);
        m_game->m_view = nullptr;
        m_game->m_terrain = nullptr;
    }
    if (m_playerTank) m_playerTank->removeAllDeep();
    m_playerTank = nullptr;
    m_enemyTank = nullptr;
    m_convoyTruck = nullptr;
    m_screen = nullptr;
    m_screens = nullptr;
}

// Besides moving the campaign, this clears the resume position and refills rounds, fuel and damage
// to their fresh values. It ends with a save, so the new front is on record at once.
void Battle::setFront(int32_t front) {
    m_resumed = false;
    // The saved position is the tank's: at 0 the record holds no battle to resume.
    m_playerTank->setPosition3(0, m_playerTank->m_y3, m_playerTank->m_z3);
    m_screens->setRecordField(kRecordResumeX, 0);
    m_playerTank->m_rounds = kFreshRounds;
    m_playerTank->m_fuel = kFreshFuel;
    m_playerTank->m_damage = kFreshDamage;
    m_campaignPos = front;
    m_screens->saveRecord();
}

void Battle::nextMission() {
    // A difficulty outside 0..2 is treated as 0; setUp spawns difficulty+1 enemies from it.
    if (m_difficulty < 0 || m_difficulty > 2) m_difficulty = 0;
    MissionPlan plan = planMission(m_side, m_campaignPos);
    // Front 0, or a plan reporting the campaign is over, restarts at kNewCampaignFront. That path
    // goes through setFront, so it also saves, and the mission is then planned again for the new
    // front.
    if (m_campaignPos == 0 || plan.campaignOver()) {
        setFront(kNewCampaignFront);
        plan = planMission(m_side, m_campaignPos);
    }
    m_missionColumn = plan.missionColumn;
    m_missionRow = plan.missionRow;
}

void Battle::levelStart() {
    Vphysics* world = m_game->m_physics;
    // Detaches every object but the player's tank from its scene parent while the world's list
    // still holds them. clearExcept then empties the world except for that tank.
    for (Vphob* object = world->m_head; object != nullptr; object = object->m_nextInWorld) {
        if (object != m_playerTank.get()) object->removeFromParent();
    }
    world->clearExcept(m_playerTank);
    if (m_hud->m_radar) m_hud->m_radar->removeAll();
    buildMap();
    const int32_t base = textureBase(m_missionColumn);
    prepareMap(m_map, m_game->m_pictures, base);
    // Missions in columns above 9 get the stronger button alpha (24576), the rest 16384.
    m_hud->setButtonAlpha(m_missionColumn > 9 ? 24576 : 16384);
    // The terrain view is created once at the screen's size. Later size changes reach it through
    // applySize.
    if (!m_terrainView) {
        m_terrainView = make<Vterrain>();
        m_terrainView->setSize(m_screen->m_width, m_screen->m_height);
    }
    prepareTerrainView(m_terrainView, m_map, m_game->m_pictures, m_screen->m_focal, m_screen->m_height);
    m_game->m_terrain = m_terrainView;
    // The map's texture base doubles as the water code that findFords and the ford warning work
    // from.
    m_game->m_waterCode = base;
    m_game->m_spawnSide = levelSides(m_side, m_missionColumn).spawnSide;
    StartPoint start = findStartPoint(m_terrainView, m_map, m_game->m_spawnSide, base);
    // A resumed battle keeps the start point's heading but takes its x and z from the saved
    // position.
    if (m_resumed) {
        start.x = m_resumeX;
        start.z = m_resumeZ;
    }
    m_terrainView->setHeading(start.heading);
    // The view stands kCameraHeight above the ground at the start point.
    m_terrainView->setPosition3(start.x, m_terrainView->heightAt(start.x, start.z) + kCameraHeight, start.z);
    // While the map view is shown, the terrain view is left off the screen; toggling back adds it.
    if (!m_terrainView->hasParent() && !mapShown()) m_screen->add(m_terrainView);
    m_screen->setPosition3(m_terrainView->m_x3, m_terrainView->m_y3, m_terrainView->m_z3);
    m_screen->setHorizon(kBattleHorizon);
    m_screen->m_far = kBattleFar;
    // Only a fresh battle sets the enemy count; a resumed one keeps the count it was saved with.
    if (!m_resumed) m_game->m_enemiesLeft = enemiesToDestroy(m_difficulty, m_campaignPos);
    bindTextures(m_game->m_pictures, levelReleasePrefix(m_side, m_missionColumn));
}

void Battle::spawnEnemy() {
    // m_enemyTank ends up holding the last enemy spawned; setUp moves only that one ahead of the
    // player.
    Ref<Tank> enemy = createTank(enemyTankType(m_side, m_missionColumn), kEnemyArmor);
    registerBlip(enemy, kTagEnemy);
    m_enemyTank = enemy;
    enemy->m_target = m_playerTank;
    enemy->respawn();
    m_screen->add(enemy);
    m_game->m_physics->add(enemy);
    enemy->settle();
}

// Starts a battle. levelStart must run first, because the tank is placed on the terrain view's
// start point, and the heading it sets is read from there.
void Battle::setUp() {
    // The music of the screens gives way to the battle.
    m_screen->fadeOutMusic();
    levelStart();
    Tank* tank = m_playerTank;
    // Turret yaw and gun pitch are zeroed so that each battle starts with the gun straight ahead.
    if (tank->m_turret) tank->m_turret->m_angleY = 0;
    if (tank->m_gun) tank->m_gun->m_angleX = 0;
    tank->setPosition3(m_terrainView->m_x3, 0, m_terrainView->m_z3);
    tank->m_angleY = m_terrainView->getHeading();
    tank->m_aiming = 0;
    tank->m_drive = 0;
    tank->setVel(0, 0, 0);
    tank->afterStep();
    m_hud->m_radar->setPosition(m_screen->m_width - kRadarWidth, 0);
    m_game->m_physics->add(tank);
    cameraFollow();
    m_screen->add(tank);
    // Difficulty 0 spawns one enemy and difficulty 2 spawns three.
    for (int32_t i = 0; i <= m_difficulty; ++i) spawnEnemy();
    if (!m_resumed) {
        // A fresh battle caps damage at kFreshDamage and raises rounds and fuel to at least their
        // fresh values. Supplies left above those values are kept, and damage below the cap is
        // kept.
        tank->m_damage = std::min(tank->m_damage, kFreshDamage);
        tank->m_rounds = std::max(tank->m_rounds, kFreshRounds);
        tank->m_fuel = std::max(tank->m_fuel, kFreshFuel);
        const int32_t theta = tank->m_angleY + (random() * kAheadSpread) / 32768 - kAheadHalf;
        // The last enemy stands kAheadDistance along theta: x grows with the sine and z shrinks
        // with the cosine, the same forward direction cameraFollow steps back from.
        m_enemyTank->setPosition3(tank->m_x3 + kAheadDistance * sinFixed(theta), 0,
                                  tank->m_z3 - kAheadDistance * cosFixed(theta));
        m_enemyTank->settle();
    }
    // The truck is registered on the radar and added to the world.
    m_convoyTruck = createTruck(m_game, tank);
    registerBlip(m_convoyTruck, kTagTruck);
    m_game->m_physics->add(m_convoyTruck);
    m_hud->previewStatus(tank, m_game->m_enemiesLeft);
    // Per-battle counters start from zero here; finishEnd copies them into the result.
    m_game->m_stats = BattleStats{};
    m_fords = findFords(m_map, m_game->m_waterCode);
    m_mapMarks->build(m_fords);
    m_warnedWater = false;
    m_hintedTruck = false;
    m_tutor->start(activeControls(m_hud->m_buttonSize), host().settings());
    m_hint->hide();
    // Kept so that finishEnd can report how many enemies this battle destroyed.
    m_enemiesAtStart = m_game->m_enemiesLeft;
    m_battleMs = 0;
    // Decoded now, so that no frame of the battle waits for them at the first shot.
    m_game->m_pictures->preload(kFirstFirePicture, kLastFirePicture);
    layoutHud();
    m_idleTime = 0;
    m_leave = false;
    m_menuOpen = false;
    m_recentre = false;
    m_inProgress = true;
    m_screen->wipeColumns();
}

// One frame of the running battle. A key that opens the menu or leaves returns before the world
// steps, so that frame draws nothing new.
Battle::FrameStep Battle::advance(Command& input) {
    m_game->m_command = input;
    const int32_t key = frameKey(input);
    // Only the key's low byte is kept on the tank.
    m_playerTank->m_key = static_cast<uint8_t>(key);
    if (key != 0) {
        command(key);
        if (m_menuOpen) return FrameStep::menu;
        if (m_leave) return FrameStep::left;
    }
    // The desktop's aim control aims only while it is held.
    if (m_aimHeld && !input.held(kKeyAimHeld)) {
        m_aimHeld = false;
        if (aiming()) toggleAim();
    }
    return continueFrame();
}

Battle::FrameStep Battle::continueFrame() {
    // Once the screen stops running, nothing more is stepped.
    if (!m_screen->isRunning()) return FrameStep::stopped;
    m_game->m_physics->step(m_screen->m_frameTime);
    m_battleMs += m_screen->m_frameTime;
    updateRadar();
    updateStatus(m_pressed);
    // With the map shown, the aim marks get no terrain view to project on.
    m_aimMarks->update(m_screen, mapShown() ? nullptr : m_terrainView.get(), m_playerTank, aiming(), kFrameMs);
    adviseFrame();
    return FrameStep::draw;
}

// Turns the frame's input into one key. A real key resets the idle time. Without one, held
// controls are repeated once idle long enough: after 500 ms a held select over a driving label, or
// a held select with a tap when the legend is hidden. After 1000 ms a held up (or 2) while aiming
// becomes kKeyDigit9.
int32_t Battle::frameKey(Command& input) {
    int32_t k = input.takeKey();
    m_pressed = k != 0;
    Vmenu* legend = m_hud->legend(aiming());
    const bool shown = m_hud->m_legendShown;
    const int32_t tapX = input.tapX;
    if (k != 0) {
        m_idleTime = 0;
    } else {
        m_idleTime += m_screen->m_frameTime;
        const bool action = input.held(kKeySelect);
        if (m_idleTime > kRepeatMs) {
            if (shown) {
                const bool driving =
                    legend != nullptr && legend->m_selected && isDrivingLabel(legend->m_selected->m_tag);
                if (action && driving) k = kKeySelect;
            } else if (tapX != 0 && action) {
                k = kKeySelect;
            }
        }
        const bool gunUp = input.held(kKeyUp) || input.held(digitKey(2));
        if (k == 0 && m_idleTime > kAimRepeatMs && aiming() && gunUp) {
            k = kKeyDigit9;
        }
    }
    // No key this frame. Without touch buttons, the tank's simple controls follow whether the
    // legend is shown; with touch buttons, the legend's selection fades.
    if (k == 0) {
        if (m_hud->m_buttonSize == 0) {
            m_playerTank->m_simpleControls = shown ? 1 : 0;
        } else if (legend != nullptr) {
            legend->fadeSelection();
        }
        return 0;
    }
    if (legend == nullptr) return k;
    // Only a select that came with a tap (tapX not 0) goes through tapKey. Other keys pass to the
    // legend while it is shown, else straight through.
    if (k != kKeySelect || tapX == 0) return shown ? legend->handleKey(k, 0, 0) : k;
    return tapKey(k, input);
}

// legend is not null here: frameKey returns before calling this when it is.
int32_t Battle::tapKey(int32_t key, const Command& input) {
    Vmenu* legend = m_hud->legend(aiming());
    const int32_t x = input.tapX;
    const int32_t y = input.tapY;
    const int32_t width = m_screen->m_width;
    const int32_t height = m_screen->m_height;
    if (m_hud->m_buttonSize == 0) {
        if (legend->hasParent() && legend->contains(x, y)) return legend->handleKey(key, x, y);
        // On non-touch hosts, a tap to the right of the legend's left edge less 32 pixels, with
        // the legend shown, hides it before the tap steers.
        if (!m_touch && m_hud->m_legendShown && x > legend->m_left - 32) hideLegend();
        return tapDirection(x, y, width, height);
    }
    if (m_hud->m_legendShown) {
        Vsprite* panel = m_hud->m_statusPanel;
        // With touch buttons and the legend shown, tapping the status panel hides the legend and
        // uses up the tap.
        if (panel->hasParent() && panel->contains(x, y)) {
            m_hud->m_legendShown = false;
            layoutHud();
            return 0;
        }
        return legend->handleKey(key, x, y);
    }
    const int32_t grid = touchGridKey(x, y, width, height);
    // With the legend hidden, the screen grid decides the key; a tap outside the grid (negative
    // result) goes to the legend.
    return grid < 0 ? legend->handleKey(key, x, y) : grid;
}

// Returns false only when a menu key opened the menu or left the battle; every other key returns
// true.
bool Battle::command(int32_t key) {
    switch (key) {
        case kKeySoftRight:
        case kKeyBack:
        case digitKey(0):
            menuKey();
            return !m_leave && !m_menuOpen;
        case kKeyStar:
            if (m_hud->m_legendShown) {
                hideLegend();
            } else {
                m_hud->m_legendShown = true;
                layoutHud();
            }
            break;
        case digitKey(2):
            // Without touch buttons, pressing 2 at full drive and not aiming hides the legend.
            if (m_hud->m_buttonSize == 0 && m_playerTank->m_drive >= kMaxDrive && !aiming()) hideLegend();
            break;
        case digitKey(3):
            toggleView();
            break;
        case digitKey(9):
            toggleAim();
            break;
        case kKeyAimHeld:
            m_aimHeld = true;
            if (!aiming()) toggleAim();
            break;
        default:
            break;
    }
    return true;
}

// With the labels hidden the key shows them; a lost focus opens the menu at once, so the game waits there.
// The desktop has no labels to show: its pause key opens the menu at once.
void Battle::menuKey() {
    m_screen->playSound(literal("stinger5"));
    // On hosts other than the desktop, a first press with the legend hidden and the window active
    // only shows the legend.
    if (!m_hud->m_legendShown && host().windowActive() && !host().desktop()) {
        m_hud->m_legendShown = true;
        layoutHud();
        return;
    }
    // Everything the battle draws over the scene is taken off before the game menu shows. Setting
    // m_menuOpen lets advance report the menu.
    m_hud->removeLegends();
    m_hud->m_statusPanel->removeFromParent();
    m_hud->m_radar->removeFromParent();
    hideAdvice();
    m_menuOpen = true;
    m_screens->showMainMenu();
}

// Called when the game menu closes. A new game started there makes the battle leave at its next
// check.
void Battle::menuClosed(bool newGame) {
    m_menuOpen = false;
    if (newGame) m_leave = true;
    hideLegend();
}

void Battle::toggleView() {
    m_screen->playSound(literal("stinger5"));
    // Switching views always ends aiming.
    m_playerTank->m_aiming = 0;
    if (mapShown()) {
        showTerrainView();
        // Back on the terrain, the camera is recentred by the next placeCamera.
        m_recentre = true;
    } else {
        showMap();
    }
    if (m_hud->m_buttonSize != 0) {
        layoutHud();
    } else {
        hideLegend();
    }
}

void Battle::toggleAim() {
    m_screen->playSound(literal("stinger5"));
    if (mapShown()) showTerrainView();
    // Flips aiming; starting to aim stops the drive. Leaving the map first means aiming always
    // happens on the terrain view.
    m_playerTank->m_aiming = aiming() ? 0 : 1;
    if (aiming()) m_playerTank->m_drive = 0;
    if (m_hud->m_buttonSize == 0) m_hud->m_legendShown = false;
    m_recentre = true;
    layoutHud();
}

// The whole map seldom fills the screen: the rest is dark.
void Battle::showMap() {
    // The terrain view comes off before the map goes on, so only one of them is drawn.
    m_terrainView->removeFromParent();
    m_screen->setFill(kMapSurround);
    m_screen->invalidate();
    m_screen->add(m_map);
    m_screen->m_angleY = 0;
    m_screen->m_pitch = kLookDown;
    m_screen->setHorizon(kMapHorizon);
    m_screen->m_far = kFarthest;
    centreMap();
}

// Restores the battle view's fill, pitch, horizon and far plane. The yaw is set again by
// cameraFollow when the recentre flag is acted on.
void Battle::showTerrainView() {
    m_map->removeFromParent();
    m_screen->setFill(0);
    if (!m_terrainView->hasParent()) m_screen->add(m_terrainView);
    m_screen->m_pitch = 0;
    m_screen->setHorizon(kBattleHorizon);
    m_screen->m_far = kBattleFar;
}

// Puts the camera behind the tank along heading h, where x = tank x − distance·sin and z = tank z
// + distance·cos. While aiming, h adds the turret's yaw. A tank out of the scene is seen from
// kWreckDistance, turned by kWreckTurn. The screen's yaw is −h.
void Battle::cameraFollow() {
    Tank* tank = m_playerTank;
    int32_t h = tank->m_angleY;
    int32_t distance = kDriveDistance;
    int32_t height = kCameraHeight;
    if (!tank->hasParent()) {
        distance = kWreckDistance;
        h -= kWreckTurn;
    } else if (aiming()) {
        distance = kAimDistance;
        height = kAimHeight;
        if (tank->m_turret) h += tank->m_turret->m_angleY;
    }
    Vterrain* view = m_terrainView;
    view->setHeading(h);
    const int32_t x = tank->m_x3 - mulFixed(distance, view->m_sin);
    const int32_t z = tank->m_z3 + mulFixed(distance, view->m_cos);
    // A sunken tank lies below the banks behind it: the camera stays above the ground it stands over.
    const int32_t y = std::max(tank->m_y3 >= 0 ? height + tank->m_y3 : height, view->heightAt(x, z) + kCameraClearance);
    view->setPosition3(x, y, z);
    m_screen->setPosition3(view->m_x3, view->m_y3, view->m_z3);
    m_screen->m_angleY = -h;
}

void Battle::mapFollow() {
    const int32_t scale = m_map->getScale();
    // A map with no scale yet is not followed.
    if (scale <= 0) return;
    int32_t x = m_playerTank->m_x3;
    int32_t z = m_playerTank->m_z3;
    const int32_t left = followMapAxis(x, m_screen->m_centerX, scale, m_screen->m_width);
    const int32_t top = followMapAxis(z, m_screen->m_centerY, scale, m_screen->m_height);
    m_map->setPosition(left, top);
    // The camera's height falls as the map's scale grows: doubling the scale halves it.
    m_screen->setPosition3(x, (0x40000000 / scale) * m_screen->m_focal, z);
}

// The whole battlefield: the map's 256 units across the screen's shorter side.
void Battle::centreMap() {
    // A screen whose shorter side is 480 gives a scale of 480·(kFixedOne/512).
    m_map->setScale(std::min(m_screen->m_width, m_screen->m_height) * (kFixedOne / 512));
    mapFollow();
}

// Gathers everything korvane::needsRecentre decides on. That includes the turret's screen box (the
// hull's when it has no turret), the screen size, the drive, and the camera's ground distance from
// the tank. It also includes the angle between the tank's heading (plus turret yaw when aiming)
// and the camera's. Select counts as steering both ways.
bool Battle::needsRecentre() {
    Tank* tank = m_playerTank;
    const Vsprite* turret = tank->m_turret ? tank->m_turret.get() : tank;
    RecentreView v;
    v.left = turret->m_left;
    v.top = turret->m_top;
    v.right = turret->m_right;
    v.width = m_screen->m_width;
    v.height = m_screen->m_height;
    v.drive = tank->m_drive;
    v.cameraDistance = planarLength(m_terrainView->m_x3 - tank->m_x3, m_terrainView->m_z3 - tank->m_z3);
    const int32_t turretYaw = aiming() && tank->m_turret ? tank->m_turret->m_angleY : 0;
    v.angle = wrapAngle(tank->m_angleY + turretYaw - m_terrainView->getHeading());
    const Command& input = m_game->m_command;
    const bool action = input.held(kKeySelect);
    v.steeringLeft = action || input.held(kKeyLeft) || input.held(digitKey(4));
    v.steeringRight = action || input.held(kKeyRight) || input.held(digitKey(6));
    return korvane::needsRecentre(v);
}

void Battle::groundPointAt() {
    // The tap coordinates are atomics on the screen, read with acquire ordering. The unprojected
    // ground point goes into the screen's scratch.
    unprojectPixel(*m_screen, m_screen->m_tapX.load(std::memory_order_acquire),
                   m_screen->m_tapY.load(std::memory_order_acquire), m_screen->m_scratch);
}

void Battle::layoutHud() { m_hud->layoutHud(m_screen, aiming()); }

void Battle::hideLegend() { m_hud->hideLegend(m_screen, aiming()); }

// Run each frame. On the map, the map scrolls only once the turret's box leaves the screen (an
// edge under 1 or past the width or height). On the terrain, the camera moves only when flagged or
// when needsRecentre asks.
void Battle::placeCamera() {
    if (mapShown()) {
        const Vsprite* turret = m_playerTank->m_turret ? m_playerTank->m_turret.get() : m_playerTank.get();
        if (turret->m_left < 1 || turret->m_top < 1 || turret->m_right > m_screen->m_width ||
            turret->m_bottom > m_screen->m_height) {
            mapFollow();
        }
        m_terrainView->setHeading(m_playerTank->m_angleY);
        return;
    }
    if (!m_recentre && !needsRecentre()) return;
    m_recentre = false;
    cameraFollow();
    m_screen->wipeColumns();
}

namespace {

constexpr int32_t kWarningMs = 6000;

}  // namespace

void Battle::adviseFrame() {
    Tank* tank = m_playerTank;
    const int32_t frameMs = m_screen->m_frameTime;
    // Each warning shows at most once per battle; setUp clears the flags. The water warning needs
    // the tank still in the scene.
    if (!m_warnedWater && tank->hasParent() && tank->m_gravity == kWaterGravity) {
        m_warnedWater = true;
        m_hint->show(m_screen, fordWarning(m_fords, tank->m_x3, tank->m_z3), kWarningMs);
    }
    // With 3 enemies left and 2 rounds, the truck hint shows.
    if (!m_hintedTruck && enemiesLeft() > 0 && tank->m_rounds < enemiesLeft()) {
        m_hintedTruck = true;
        m_hint->show(m_screen, kTruckHint, kWarningMs);
    }
    // A tutorial hint never replaces a hint already shown.
    if (m_tutorial && !m_hint->shown()) m_hint->show(m_screen, m_tutor->due(m_battleMs), kTutorialHintMs);
    m_hint->update(m_screen, frameMs, m_aimMarks->readout());
    if (mapShown()) {
        m_mapMarks->update(m_screen, m_map, tank, m_game->m_physics);
    } else {
        m_mapMarks->hide();
    }
}

// Each overlay is checked for null, so dispose can call this on a half-built battle.
void Battle::hideAdvice() {
    if (m_aimMarks) m_aimMarks->hide();
    if (m_hint) m_hint->hide();
    if (m_mapMarks) m_mapMarks->hide();
}

// Remembers how the battle ended, for finishEnd.
bool Battle::checkEnd() {
    const BattleEnd end = howItEnded();
    if (end == BattleEnd::none) return false;
    m_ending = end;
    return true;
}

// A tank that left the scene was either shot to pieces or went under (fell below the ground, in the river).
BattleEnd Battle::howItEnded() const {
    const Tank* tank = m_playerTank;
    // The tests run in order: all enemies destroyed counts only while the tank is still in the
    // scene, so losing the tank wins over a last kill. Damage above kPlayerWreck tells destroyed
    // from sunk, and fuel at 0 comes last.
    if (m_game->m_enemiesLeft == 0 && tank->m_parent != nullptr) return BattleEnd::allDestroyed;
    if (tank->m_parent == nullptr) return tank->m_damage > kPlayerWreck ? BattleEnd::tankDestroyed : BattleEnd::sank;
    if (tank->m_fuel == 0) return BattleEnd::outOfFuel;
    return BattleEnd::none;
}

void Battle::beginEnd() {
    m_hud->removeLegends();
    // The last hint (the deep water's, say) stays while the battle runs on and fades.
    m_aimMarks->hide();
    m_mapMarks->hide();
    // A tank that has left the scene is watched from the wreck distance, unless the map is shown.
    if (!m_playerTank->hasParent() && !mapShown()) cameraFollow();
}

// During the run-on after the end, only the world keeps moving.
void Battle::runOnStep() { m_game->m_physics->step(m_screen->m_frameTime); }

void Battle::finishEnd() {
    // Only BattleEnd::allDestroyed counts as a win.
    const bool won = m_ending == BattleEnd::allDestroyed;
    // Keys pressed while the battle ran on and faded must not skip the result.
    m_screen->dropKeys();
    if (won) m_screen->playSound(literal("music3"));
    m_won = won;
    m_result.end = m_ending;
    m_result.won = won;
    // Starting with 5 and ending with 2 left gives 3; the count never goes below 0.
    m_result.enemiesDestroyed = std::max(m_enemiesAtStart - m_game->m_enemiesLeft, 0);
    m_result.ms = m_battleMs;
    m_result.stats = m_game->m_stats;
    m_result.frontBefore = m_campaignPos;
    m_campaignPos = frontAfterBattle(m_side, m_campaignPos, won);
    m_result.frontAfter = m_campaignPos;
    // A finished battle is not to be resumed, even if the game ends before the next save.
    m_playerTank->setPosition3(0, m_playerTank->m_y3, m_playerTank->m_z3);
    m_screens->setRecordField(kRecordResumeX, 0);
    // The resume field is cleared before the save; the record is then written with the battle
    // finished.
    m_inProgress = false;
    m_screens->saveRecord();
    m_leave = true;
}

// Leaves the battle state ready for the next one. A set ending shows the result; otherwise the
// campaign map follows.
void Battle::afterBattle() {
    m_inProgress = false;
    m_playerTank->m_aiming = 0;
    m_playerTank->m_drive = 0;
    m_playerTank->setPosition3(0, m_playerTank->m_y3, m_playerTank->m_z3);
    m_screens->setRecordField(kRecordResumeX, 0);
    m_resumed = false;
    if (mapShown()) showTerrainView();
    if (m_result.end != BattleEnd::none) {
        m_screens->showResult(m_result);
    } else {
        m_screens->showCampaign(0);
    }
}

namespace {

// The state log's `objects`: the vehicles and the shells in flight. Tracer puffs and explosions are left
// out: they are pictures, and how long an explosion shows follows the picture library.
int32_t bodiesInWorld(const Vphysics& world) {
    int32_t count = 0;
    for (const Vphob* object = world.m_head; object != nullptr; object = object->m_nextInWorld) {
        const auto* shell = dynamic_cast<const Shell*>(object);
        // A shell whose gravity is 0 is taken as exploding and is not counted.
        const bool exploding = shell != nullptr && shell->m_gravity == 0;
        if (!exploding && dynamic_cast<const Tracer*>(object) == nullptr) ++count;
    }
    return count;
}

}  // namespace

void Battle::logState() {
    const Tank* tank = m_playerTank;
    char line[320];
    // snprintf cuts the line at 319 characters if the values run long.
    std::snprintf(line, sizeof line,
                  "ms=%d front=%d enemies=%d x=%d y=%d z=%d yaw=%d drive=%d fuel=%d rounds=%d damage=%d aiming=%d "
                  "objects=%d map=%d",
                  host().tickCount(), m_campaignPos, m_game->m_enemiesLeft, tank->m_x3, tank->m_y3, tank->m_z3,
                  tank->m_angleY, tank->m_drive, tank->m_fuel, tank->m_rounds, tank->m_damage, tank->m_aiming,
                  bodiesInWorld(*m_game->m_physics), mapShown() ? 1 : 0);
    host().writeStateLine(line);
}

// Follows the screen's new size. The terrain view's horizon row sits at an eighth of the height
// (480 gives 60), and m_render set to 1 makes it draw again.
void Battle::applySize() {
    const int32_t width = m_screen->m_width;
    const int32_t height = m_screen->m_height;
    if (m_terrainView) {
        m_terrainView->setSize(width, height);
        m_terrainView->m_focal = m_screen->m_focal;
        m_terrainView->setHorizonRow(height >> 3);
        m_terrainView->setSky(kSkyTop, kSkyHorizon);
        m_terrainView->m_render = 1;
    }
    if (mapShown()) centreMap();
    const Vmenu* drive = m_hud->m_driveLegend;
    const Vmenu* aim = m_hud->m_aimLegend;
    if (host().desktop()) {
        // Only a battle on the screen has a display to lay out again; the menus' resizes leave it off.
        if (m_hud->m_radar->hasParent()) layoutHud();
    } else if ((drive && drive->m_parent) || (aim && aim->m_parent)) {
        layoutHud();
        m_hud->m_radar->setPosition(width - kRadarInset, kRadarTop);
    }
}

}  // namespace korvane
