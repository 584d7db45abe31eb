// A battle set up and played frame by frame: enemies per difficulty, destroying the enemy ahead, the
// status panel, the map view, the key labels and the game menu, and the front a finished battle moves.
#include "game/BattleRules.h"
#include "game/Campaign.h"
#include "scene/GameKeys.h"
#include "tests/battle/BattleFixture.h"

namespace korvane::test {
namespace {

using BattleTest = BattleFixture;

TEST_F(BattleTest, FirstAlliedBattleHasOneEnemyTankPerDifficultyStep) {
    for (int32_t difficulty = 0; difficulty <= 2; ++difficulty) {
        start(176, 220, 0, kSideAllied, kNewCampaignFront, difficulty);
        EXPECT_EQ(count(kTagEnemy), difficulty + 1) << "difficulty " << difficulty;
        EXPECT_EQ(count(kTagTruck), 1) << "the convoy truck";
        EXPECT_EQ(m_battle->enemiesLeft(), 5 * difficulty + 5);
        EXPECT_EQ(m_battle->m_missionColumn, 2);
        EXPECT_EQ(m_battle->m_missionRow, 6);
        // The player starts in the west half facing east, topped up for a fresh battle.
        const Tank* player = m_battle->m_playerTank;
        EXPECT_LT(player->m_x3, 8388608);
        EXPECT_EQ(player->m_angleY, 8192);
        EXPECT_EQ(player->m_rounds, 20);
        EXPECT_EQ(player->m_fuel, 655360);
        EXPECT_LE(player->m_damage, 40);
        m_battle->dispose();
        m_screen->removeAllDeep();
    }
}

// Between battles the next mission follows from the front; with no campaign on, or one that has ended
// (the Allies pushed back to front 10), a new one begins at front 5 with a fresh tank, and is saved.
TEST_F(BattleTest, NextMissionFollowsTheFront) {
    struct Case {
        int32_t front, nextFront, column, row;
    };
    start(176, 220, 0);
    int32_t saves = 0;
    for (const Case& c : {Case{0, 5, 2, 6}, Case{10, 5, 2, 6}, Case{4, 4, 3, 5}}) {
        m_battle->m_campaignPos = c.front;
        m_battle->m_playerTank->m_rounds = 3;
        m_battle->nextMission();
        EXPECT_EQ(m_battle->m_campaignPos, c.nextFront) << "from front " << c.front;
        EXPECT_EQ(m_battle->m_missionColumn, c.column) << "from front " << c.front;
        EXPECT_EQ(m_battle->m_missionRow, c.row) << "from front " << c.front;
        const bool fresh = c.front != c.nextFront;
        EXPECT_EQ(m_battle->m_playerTank->m_rounds, fresh ? 20 : 3);
        saves += fresh ? 1 : 0;
    }
    EXPECT_EQ(m_screens.m_saves, saves);
}

// Turned towards the enemy placed ahead, aiming and firing, the player destroys it: the count goes down.
TEST_F(BattleTest, PlayerDestroysTheEnemyAhead) {
    start(240, 320, 0);
    Tank* player = m_battle->m_playerTank;
    Tank* enemy = m_battle->m_enemyTank;
    const int32_t before = m_battle->enemiesLeft();
    bool hit = false;
    for (int32_t shot = 0; shot < 12 && !hit; ++shot) {
        if (enemy->m_damage >= 0) player->m_angleY = player->headingTo(enemy->m_x3, enemy->m_z3);
        // Two degrees up carry the shell the 30 units to the enemy.
        player->m_gun->m_angleX = -364;
        press('5');
        ASSERT_TRUE(run(900));
        hit = m_battle->enemiesLeft() < before;
    }
    EXPECT_TRUE(hit) << "damage " << enemy->m_damage;
    EXPECT_LT(player->m_rounds, 20);
    // The figures of the result screen: every shot counted, the hits among them.
    const BattleStats& stats = m_battle->m_game->m_stats;
    EXPECT_EQ(stats.shotsFired, 20 - player->m_rounds);
    EXPECT_GE(stats.hits, 1);
    EXPECT_LE(stats.hits, stats.shotsFired);
}

// The panel comes up for a changed value, goes at the next key press once everything settled, and comes
// back when the rounds run low.
TEST_F(BattleTest, StatusPanelRisesOnChangesAndHidesOnAKey) {
    start(240, 320, 0);
    Vsprite* panel = m_battle->m_hud->m_statusPanel;
    ASSERT_TRUE(run(64));
    EXPECT_TRUE(panel->hasParent()) << "the enemy count was new";
    ASSERT_TRUE(run(640));
    EXPECT_TRUE(panel->hasParent()) << "no key yet";
    press('4');
    ASSERT_TRUE(run(64));
    EXPECT_FALSE(panel->hasParent());
    m_battle->m_playerTank->m_rounds = 3;
    ASSERT_TRUE(run(64));
    EXPECT_TRUE(panel->hasParent());
    EXPECT_EQ(m_battle->m_hud->m_roundsLine->getNumber(), 3);
    EXPECT_EQ(m_battle->m_hud->m_roundsLine->m_alpha, kLineLit);
}

// With the key labels shown from the start (picture buttons), the panel is revealed by the opening wipe:
// it shows the battle's numbers, not zeros, and the first frame still lights the enemy count as new.
TEST_F(BattleTest, StatusPanelShowsTheRealNumbersDuringTheOpeningWipe) {
    start(240, 320, 48);
    Hud* hud = m_battle->m_hud;
    ASSERT_TRUE(hud->m_statusPanel->hasParent());
    EXPECT_EQ(hud->m_enemyLine->getNumber(), 5);
    EXPECT_EQ(hud->m_roundsLine->getNumber(), 20);
    EXPECT_EQ(hud->m_fuelLine->getNumber(), 20);
    EXPECT_EQ(hud->m_armorLine->getNumber(), 10);
    hud->m_enemyLine->setAlpha(kLineRest);
    ASSERT_TRUE(run(64));
    EXPECT_EQ(hud->m_enemyLine->m_alpha, kLineLit);
}

// A tank sinking in the lake among the eastern hills, whose water stands higher than the chase camera's
// height above the map's zero: the camera never goes below the ground it looks from, while the tank
// goes down nor after the battle is lost.
TEST_F(BattleTest, CameraStaysAboveTheGroundWhenTheTankSinks) {
    start(176, 220, 0);
    Tank* tank = m_battle->m_playerTank;
    Vterrain* view = m_battle->m_terrainView;
    const int32_t x = 234 * 65536, z = 96 * 65536;
    ASSERT_EQ(m_battle->m_map->textureAt(x, z), m_battle->m_game->m_waterCode) << "the lake has moved";
    ASSERT_GT(view->heightAt(x, z), 382270) << "the lake lies lower than the camera's height";
    // Almost gone under: a few frames more and the battle is lost.
    tank->setPosition3(x, -109000, z);
    tank->m_angleY = 8192;
    bool lost = false;
    int32_t lowest = 1 << 30;
    for (int32_t frame = 0; frame < 100 && !lost; ++frame) {
        lost = !BattleFixture::frame();
        lowest = std::min(lowest, view->m_y3 - view->heightAt(view->m_x3, view->m_z3));
    }
    EXPECT_TRUE(lost);
    EXPECT_FALSE(tank->hasParent()) << "the tank sank";
    EXPECT_EQ(m_battle->result().end, BattleEnd::sank);
    EXPECT_GT(lowest, 0);
    EXPECT_GT(view->m_y3, view->heightAt(view->m_x3, view->m_z3));
}

TEST_F(BattleTest, ViewKeySwitchesToTheMapAndBack) {
    start(240, 320, 0);
    press('3');
    ASSERT_TRUE(run(64));
    EXPECT_TRUE(m_battle->mapShown());
    EXPECT_FALSE(m_battle->m_terrainView->hasParent());
    EXPECT_EQ(m_screen->m_pitch, -8192);
    // The whole battlefield: its 512 half units across the screen's shorter side.
    EXPECT_EQ(m_battle->m_map->getScale(), 240 * 32768 / 512);
    // The player's tank is drawn inside the screen over the map.
    const Vsprite* turret = m_battle->m_playerTank->m_turret;
    EXPECT_GT(turret->m_right, 0);
    EXPECT_LT(turret->m_left, 240);
    press('3');
    ASSERT_TRUE(run(64));
    EXPECT_FALSE(m_battle->mapShown());
    EXPECT_TRUE(m_battle->m_terrainView->hasParent());
    EXPECT_EQ(m_screen->m_pitch, 0);
    EXPECT_EQ(m_host.m_sounds.size(), 2u);
}

// '0' first shows the key labels; with them shown it opens the game menu, and a new game started there
// leaves the battle without moving the front.
TEST_F(BattleTest, MenuKeyShowsTheLabelsThenOpensTheMenu) {
    start(176, 220, 0);
    EXPECT_FALSE(m_battle->m_hud->m_legendShown);
    press('0');
    ASSERT_TRUE(run(64));
    EXPECT_TRUE(m_battle->m_hud->m_legendShown);
    EXPECT_EQ(m_screens.m_menus, 0);
    press('0');
    ASSERT_TRUE(run(64));
    EXPECT_EQ(m_screens.m_menus, 1);
    EXPECT_FALSE(m_battle->m_hud->m_legendShown) << "back from the menu, the labels are hidden";
    press('*');
    ASSERT_TRUE(run(64));
    m_screens.m_newGame = true;
    press(kKeyBack);
    EXPECT_FALSE(run(64));
    EXPECT_EQ(m_screens.m_menus, 2);
    EXPECT_EQ(m_battle->m_campaignPos, 5);
    EXPECT_EQ(m_screens.m_saves, 0);
}

// A lost focus delivers the menu key: the game menu opens even with the labels hidden, so the battle
// waits there for the player.
TEST_F(BattleTest, LosingTheFocusOpensTheMenu) {
    start(176, 220, 0);
    ASSERT_FALSE(m_battle->m_hud->m_legendShown);
    m_host.m_active = false;
    press(kKeySoftRight);
    ASSERT_TRUE(run(64));
    EXPECT_EQ(m_screens.m_menus, 1);
}

TEST_F(BattleTest, FinishedBattlesMoveTheFrontAndTellHowTheyEnded) {
    enum class Ending { win, noFuel, wrecked };
    struct Case {
        int32_t side;
        Ending ending;
        int32_t front;
        BattleEnd end;
    };
    for (const Case& c : {Case{kSideAllied, Ending::win, 4, BattleEnd::allDestroyed},
                          Case{kSideAllied, Ending::noFuel, 6, BattleEnd::outOfFuel},
                          Case{kSideGerman, Ending::win, 6, BattleEnd::allDestroyed},
                          Case{kSideSoviet, Ending::wrecked, 6, BattleEnd::tankDestroyed}}) {
        start(176, 220, 0, c.side);
        if (c.ending == Ending::win) m_battle->m_game->m_enemiesLeft = 0;
        if (c.ending == Ending::noFuel) m_battle->m_playerTank->m_fuel = 0;
        if (c.ending == Ending::wrecked) m_battle->m_playerTank->m_damage = 50;
        m_screens.m_resumeX = -1;
        // The end is found as the frame after the first one begins.
        EXPECT_FALSE(run(128));
        EXPECT_EQ(m_battle->m_campaignPos, c.front) << "side " << c.side;
        const BattleResult& result = m_battle->result();
        EXPECT_EQ(result.end, c.end) << "side " << c.side;
        EXPECT_EQ(result.won, c.ending == Ending::win);
        EXPECT_EQ(result.frontBefore, 5);
        EXPECT_EQ(result.frontAfter, c.front);
        // What is saved holds no battle to resume.
        EXPECT_EQ(m_screens.m_resumeX, 0);
        EXPECT_EQ(m_battle->m_playerTank->m_x3, 0);
        m_battle->dispose();
        m_screen->removeAllDeep();
    }
    EXPECT_EQ(m_screens.m_saves, 4);
}

// Touch buttons: the labels start shown; a tap on the status panel hides them, a tap on the bottom-right
// cell of the screen fires.
TEST_F(BattleTest, TouchButtonsAndTheTouchGrid) {
    start(240, 320, 48);
    ASSERT_TRUE(run(64));
    EXPECT_TRUE(m_battle->m_hud->m_legendShown);
    tap(10, 10);
    ASSERT_TRUE(run(64));
    EXPECT_FALSE(m_battle->m_hud->m_legendShown);
    EXPECT_FALSE(m_battle->m_hud->m_radar->hasParent());
    ASSERT_TRUE(run(900));
    const int32_t rounds = m_battle->m_playerTank->m_rounds;
    tap(230, 310);
    ASSERT_TRUE(run(64));
    EXPECT_EQ(m_battle->m_playerTank->m_rounds, rounds - 1);
    tap(5, 315);
    ASSERT_TRUE(run(64));
    EXPECT_TRUE(m_battle->m_hud->m_legendShown) << "the menu button in the bottom-left corner";
}

// With the labels shown, holding the action key on "2 Go" drives on after half a second without presses.
TEST_F(BattleTest, HeldActionRepeatsTheSelectedDrivingLabel) {
    start(240, 320, 0);
    press('*');
    ASSERT_TRUE(run(64));
    press(kKeyDown);
    press(kKeyDown);
    ASSERT_TRUE(run(128));
    EXPECT_EQ(m_battle->m_hud->m_driveLegend->m_selected->m_tag, '2') << "down from '9' wraps to '0', then '2'";
    m_screen->keyDown(kKeySelect);
    ASSERT_TRUE(run(256));
    EXPECT_GT(m_battle->m_playerTank->m_drive, 0) << "the press itself chose '2'";
    ASSERT_TRUE(run(1500));
    m_screen->keyUp(kKeySelect);
    EXPECT_GT(m_battle->m_playerTank->m_drive, kMaxDrive * 9 / 10) << "repeated every frame after 500 ms";
}

// With the labels hidden, a stylus held down on the fire cell keeps firing as the gun reloads.
TEST_F(BattleTest, HeldStylusRepeatsItsKey) {
    start(240, 320, 48);
    tap(10, 10);
    ASSERT_TRUE(run(900));
    ASSERT_FALSE(m_battle->m_hud->m_legendShown);
    const int32_t rounds = m_battle->m_playerTank->m_rounds;
    m_screen->m_tapX.store(230);
    m_screen->m_tapY.store(310);
    m_screen->keyDown(kKeySelect);
    ASSERT_TRUE(run(2600));
    m_screen->keyUp(kKeySelect);
    EXPECT_EQ(m_battle->m_playerTank->m_rounds, rounds - 4) << "at once, then after each 800 ms reload";
}

// A new screen size lays the terrain view, the key labels and the radar out again, and the map keeps the
// player in view.
TEST_F(BattleTest, ResizeLaysTheBattleOutAgain) {
    start(240, 320, 0);
    press('3');
    ASSERT_TRUE(run(64));
    m_screen->setSize(320, 240);
    ASSERT_TRUE(m_screen->applySize());
    m_battle->applySize();
    EXPECT_EQ(m_battle->m_terrainView->m_width, 320);
    EXPECT_EQ(m_battle->m_terrainView->m_horizonRow, 30);
    EXPECT_EQ(m_battle->m_map->getScale(), 240 * 32768 / 512);
    const Vsprite* radar = m_battle->m_hud->m_radar;
    EXPECT_EQ(radar->m_x >> 15, 320 - 68);
    EXPECT_EQ(radar->m_y >> 15, 4);
    const Vmenu* labels = m_battle->m_hud->m_driveLegend;
    EXPECT_EQ((labels->m_x >> 15) + labels->m_width, 320);
    ASSERT_TRUE(run(64));
    const Vsprite* turret = m_battle->m_playerTank->m_turret;
    EXPECT_GT(turret->m_right, 0);
    EXPECT_LT(turret->m_left, 320);
}

// The world point under the stylus lies as deep along the camera's line of sight as the pixel's depth says.
TEST_F(BattleTest, GroundPointUnderTheStylus) {
    start(240, 320, 0);
    ASSERT_TRUE(run(64));
    const int32_t x = m_screen->m_centerX >> 15;
    const int32_t y = m_screen->m_centerY >> 15;
    const int32_t i = y * 240 + x;
    // Depth byte 20: ten units away.
    m_screen->m_pixels[i] = static_cast<int32_t>((static_cast<uint32_t>(m_screen->m_pixels[i]) & 0xFFFFFFu) | (20u << 24));
    m_screen->m_tapX.store(x);
    m_screen->m_tapY.store(y);
    m_battle->groundPointAt();
    const Vector* p = m_screen->m_scratch;
    const int32_t h = -m_screen->m_angleY;
    const int32_t ex = m_screen->m_x3 + 20 * sinFixed(h);
    const int32_t ez = m_screen->m_z3 - 20 * cosFixed(h);
    EXPECT_NEAR(p->m_x, ex, 2000);
    EXPECT_NEAR(p->m_z, ez, 2000);
    EXPECT_NEAR(p->m_y, m_screen->m_y3, 2000);
}

}  // namespace
}  // namespace korvane::test
