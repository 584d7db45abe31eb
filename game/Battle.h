// A battle from set-up to its end: the level start, the player's tank and the enemies, the work of a frame
// (keys, commands, physics, heads-up display, camera) and what a won or lost battle moves. Its screen
// (screens/BattleScreen) runs it in the frame loop; the application owns one for the whole game, and the
// screens between battles are reached through its hooks.
#pragma once
#include <cstdint>

#include "engine3d/V3dView.h"
#include "engine3d/Vterrain.h"
#include "game/AimMarks.h"
#include "game/Command.h"
#include "game/Orientation.h"
#include "game/GameState.h"
#include "game/Hud.h"
#include "game/Tank.h"
#include "game/Tutorial.h"
#include "game/Truck.h"
#include "vector/VpolyTerrain.h"

namespace korvane {

// What a battle asks of the application around it.
class BattleScreens {
public:
    virtual ~BattleScreens() = default;
    // Opens the game menu over the battle; the battle hears how it closed through menuClosed.
    virtual void showMainMenu() = 0;
    // The campaign screen in place of the battle that has ended.
    virtual void showCampaign(int32_t first) = 0;
    virtual void saveRecord() = 0;
    // A field of the saved record in memory (field 10: the position of a battle to resume, 0 for none);
    // without a record there is nothing to keep.
    virtual void setRecordField(int32_t /*index*/, int32_t /*value*/) {}
    // The result of a battle that was won or lost, until the player has read it.
    virtual void showResult(const BattleResult& /*result*/) {}
};

class Battle : public Object {
public:
    Battle(V3dView* screen, BattleScreens* screens, Vilib* pictures);
    ~Battle() override;

    // Start-up: the player's tank, the map and the heads-up display, in the application's order.
    virtual void startUp(int32_t buttonSize, bool touch);
    // The player's tank of the side (a side outside 1..3, as on a first run, is the Allies); the caller
    // restores what the record kept.
    virtual void createPlayerTank();
    // The terrain map, read once.
    virtual void buildMap();
    // The key-label menus (picture buttons of `buttonSize` pixels, or text labels when 0), the status
    // panel and the radar; the labels start shown with buttons.
    virtual void buildHud(int32_t buttonSize, bool touch);
    // Breaks the references between the battle, its objects and the screen at the end of the game.
    virtual void dispose();

    // The mission of the next battle from the side and the front. The campaign screen leads only into
    // missions of a campaign on; should a battle start without one, a new campaign begins.
    virtual void nextMission();
    // Level start: world, map, terrain view, start point, counts and textures.
    virtual void levelStart();
    virtual void spawnEnemy();
    // Moves the campaign to the front with a fresh tank (20 rounds, 20 fuel, damage 40) and no battle to
    // resume.
    virtual void setFront(int32_t front);
    // Battle set-up after the level start: the player's tank, radar, enemies, the truck.
    virtual void setUp();
    // The work of a frame before it is drawn: the tick's key turned into a command, then the physics and the
    // heads-up display. What comes next: the frame is drawn, the game menu was opened (the frame goes on
    // when it closes), the battle is left, or the game has stopped.
    enum class FrameStep { draw, menu, left, stopped };
    virtual FrameStep advance(Command& input);
    // The key of the frame after the idle repeat, the key labels, taps and the touch grid.
    virtual int32_t frameKey(Command& input);
    // The command keys ('0' and the soft keys, '*', '2', '3', '9'); false when the battle is left.
    virtual bool command(int32_t key);
    virtual void cameraFollow();
    virtual void mapFollow();
    virtual void centreMap();
    virtual void showTerrainView();
    virtual void showMap();
    virtual bool needsRecentre();
    // The world point under the stylus, into the view's scratch vector.
    virtual void groundPointAt();
    virtual void layoutHud();
    virtual void hideLegend();
    // Won when no enemies are left and the player's tank is still in the scene; lost when it left or has
    // no fuel. Whether the battle is over (its screen then runs the end).
    virtual bool checkEnd();
    // One line of the state log.
    virtual void logState();
    // Lays the heads-up display and the views out again for a new screen size.
    virtual void applySize();

    // The rest of the frame after the game menu closed (or at once): the physics and the heads-up display.
    FrameStep continueFrame();
    // The game menu closed; a new game started there leaves the battle.
    void menuClosed(bool newGame);
    // Before the frame is drawn: the map or the camera follows the tank; a camera placed again starts a
    // wipe of the view.
    void placeCamera();
    // The end of a battle: the key labels go and the camera turns to a wreck; the world runs on a frame at a
    // time; then the front moves and the game is saved.
    void beginEnd();
    void runOnStep();
    void finishEnd();
    // After a battle, whatever its outcome: the tank at rest and nothing to resume; then the campaign screen.
    void afterBattle();

    // The heads-up display and the world as the application offers them.
    void fadeItem(Vsprite* item);
    void moveTagged(Vsprite* node, int32_t tag, int32_t x, int32_t y);
    void updateRadar();
    void registerBlip(Vsprite* vehicle, int32_t tag);
    // The status lines; a key pressed this frame keeps them lit.
    void updateStatus(bool keyPressed);
    Ref<Vtext> addStatusLine(int32_t picture);
    Ref<Tank> createTank(int32_t type, int32_t armor);

    // Record field 10: the next battle is a saved one resumed with the player at (x, z) (raw units), not a
    // fresh start.
    void resumeAt(int32_t x, int32_t z) {
        m_resumed = true;
        m_resumeX = x;
        m_resumeZ = z;
    }
    void startAfresh() { m_resumed = false; }
    // Whether the last battle was won; whether the battle is being left.
    bool won() const { return m_won; }
    // The last finished battle: how it ended and the player's figures.
    const BattleResult& result() const { return m_result; }
    bool leaving() const { return m_leave; }
    // From the set-up until the battle is over: the player's tank stands on the battlefield.
    bool inProgress() const { return m_inProgress; }

    bool aiming() const { return m_playerTank != nullptr && m_playerTank->m_aiming != 0; }
    bool mapShown() const { return m_map != nullptr && m_map->m_parent != nullptr; }
    int32_t enemiesLeft() const { return m_game->m_enemiesLeft; }

    V3dView* m_screen = nullptr;
    Ref<GameState> m_game;
    Ref<Hud> m_hud;
    Ref<AimMarks> m_aimMarks;
    Ref<HintLine> m_hint;
    Ref<MapMarks> m_mapMarks;
    Ref<Tutorial> m_tutor;
    std::vector<Ford> m_fords;
    // The next battle shows the tutorial's hints (the application decides).
    bool m_tutorial = false;
    Ref<VpolyTerrain> m_map;
    Ref<Vterrain> m_terrainView;
    Ref<Tank> m_playerTank;
    Ref<Tank> m_enemyTank;
    int32_t m_side = 1;
    int32_t m_difficulty = 0;
    int32_t m_campaignPos = 0;
    int32_t m_missionColumn = 0;
    int32_t m_missionRow = 0;
    // The camera is to be placed again at the next drawing.
    bool m_recentre = false;

private:
    BattleScreens* m_screens = nullptr;
    Ref<Truck> m_convoyTruck;
    bool m_resumed = false;
    int32_t m_resumeX = 0;
    int32_t m_resumeZ = 0;
    bool m_touch = false;
    int32_t m_idleTime = 0;
    bool m_leave = false;
    // The aim was taken by the desktop's held aim control, and ends when it is let go.
    bool m_aimHeld = false;
    bool m_won = false;
    BattleResult m_result;
    // How the battle is ending, from checkEnd until its end is finished.
    BattleEnd m_ending = BattleEnd::none;
    int32_t m_enemiesAtStart = 0;
    int32_t m_battleMs = 0;
    bool m_menuOpen = false;
    // A key was pressed this frame (the status panel goes once everything settled).
    bool m_pressed = false;
    bool m_inProgress = false;
    bool m_warnedWater = false;
    bool m_hintedTruck = false;

    int32_t tapKey(int32_t key, const Command& input);
    void toggleView();
    void toggleAim();
    void menuKey();
    // The one-line hints of this frame: deep water, rounds short of the enemies, the tutorial's steps.
    void adviseFrame();
    void hideAdvice();
    BattleEnd howItEnded() const;
};

}  // namespace korvane
