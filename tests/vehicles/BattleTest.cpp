// The vehicles on the generated map with the generated models, stepped by the physics world frame by frame.
#include <cmath>

#include "tests/vehicles/BattleGround.h"
#include "tests/vehicles/WorldQueries.h"

namespace korvane::test {
namespace {

// Adds up every height in the grid, so a crater anywhere shows up as a smaller total without
// needing to know where the shell landed.
int32_t sumOfHeights(const VpolyTerrain* map) {
    int32_t sum = 0;
    for (int32_t i = 0; i < map->m_heights.length(); ++i) sum += map->m_heights[i];
    return sum;
}

TEST_F(BattleGround, TankSettlesDrivesAtFullDriveTurnsAndCoastsToRest) {
    Ref<Tank> tank = addPlayer();
    // Two 64 ms frames let it settle. The height check allows 16384 raw of slack because the hull
    // rests on its corners rather than on the point under its centre.
    frames(2);  // dropped onto the ground, it rests on its corners
    EXPECT_GT(tank->m_groundContacts, 0);
    EXPECT_NEAR(tank->m_y3, m_terrain->heightAt(tank->m_x3, tank->m_z3), 16384);
    ASSERT_NE(tank->m_turret, nullptr);
    ASSERT_NE(tank->m_gun, nullptr);
    const int32_t startX = tank->m_x3;
    press('2');
    frames(10);
    // After ten frames of '2' the drive is full, less one frame of rolling friction: 64 per ms
    // times 64 ms is 64 * 64.
    EXPECT_EQ(tank->m_drive, kMaxDrive - 64 * 64);
    EXPECT_GT(tank->m_x3, startX + 2 * kGroundUnit);  // eastwards, along its heading
    release('2');

    const int32_t yaw = tank->m_angleY;
    press(1);  // left: 8 per ms, 16 once held over 500 ms
    frames(10);
    release(1);
    // Eight frames is 512 ms, so the step doubles only for the last two: 8 * 64 * 8 + 16 * 64 * 2
    // = 4096 + 2048 = 6144 taken off the heading.
    EXPECT_EQ(tank->m_angleY, wrapAngle(yaw - 8 * 64 * 8 - 16 * 64 * 2));

    int32_t coasting = 0;
    // Capped at 200 frames so that a tank that never stops fails the test instead of hanging it.
    while (tank->m_drive > 0 && coasting < 200) {
        frames(1);
        ++coasting;
    }
    EXPECT_EQ(tank->m_drive, 0);
    EXPECT_LE(coasting * 64, 5200);
    frames(5);
    EXPECT_EQ(tank->m_vel->m_x, 0);
    EXPECT_EQ(tank->m_vel->m_z, 0);

    // With aiming set, the same left/right keys move the turret and leave the hull alone, which
    // the last check confirms.
    tank->m_aiming = 1;
    press(2);  // right, aiming: the turret at 4 per ms
    frames(10);
    // 4 * 64 * 8 + 8 * 64 * 2 = 2048 + 1024 = 3072, the turret's rate doubling after 500 ms just
    // as the hull's does.
    EXPECT_EQ(tank->m_turret->m_angleY, 4 * 64 * 8 + 8 * 64 * 2);
    EXPECT_EQ(tank->m_angleY, wrapAngle(yaw - 8 * 64 * 8 - 16 * 64 * 2));
}

struct LandingCase {
    const char* what;
    int32_t cameraTurn;
    bool crater;
};

// The second case turns the camera away, so the shell lands off the screen and must leave no
// crater.
TEST_F(BattleGround, ShellFliesLandsAnimatesCratersOnlyOnTheScreenAndReturnsToThePool) {
    const LandingCase cases[] = {
        {"camera behind the tank", 0, true},
        {"camera looking back", 16384, false},
    };
    for (const LandingCase& c : cases) {
        // The first case adds the player; the second reuses it.
        if (m_player == nullptr) addPlayer();
        m_cameraTurn = c.cameraTurn;
        frames(1);
        const int32_t before = sumOfHeights(m_map);
        m_player->fire();
        Ref<Shell> shell = findInWorld<Shell>(m_world);
        ASSERT_NE(shell, nullptr);
        std::vector<int32_t> pictures;
        for (int32_t frame = 0; frame < 100 && m_world->find(shell); ++frame) {
            frames(1);
            // Zero gravity marks the explosion phase. Only changes of picture are recorded, so
            // each picture appears once in order.
            if (shell->m_gravity == 0 && (pictures.empty() || pictures.back() != shell->m_picture)) {
                pictures.push_back(shell->m_picture);
            }
        }
        EXPECT_FALSE(m_world->find(shell)) << c.what;
        ASSERT_TRUE(shell->m_grounded) << c.what;
        ASSERT_FALSE(pictures.empty()) << c.what;
        EXPECT_EQ(pictures.front(), 17) << c.what;
        EXPECT_EQ(pictures.back(), 29) << c.what;
        // Texture 0 is taken as water, where no crater is carved even on the screen.
        const bool wet = m_map->textureAt(shell->m_x3, shell->m_z3) == 0;
        EXPECT_EQ(sumOfHeights(m_map) < before, c.crater && !wet) << c.what;
        EXPECT_GE(freeShellCount(), 1) << c.what;
        EXPECT_EQ(findInWorld<Tracer>(m_world), nullptr) << c.what;
        EXPECT_EQ(findInWorld<Flash>(m_world), nullptr) << c.what;
    }
}

// A crater reads as one: a round, shallow bowl about two units across, not a one-cell pit.
TEST_F(BattleGround, ACraterIsAShallowRoundBowl) {
    addPlayer();
    frames(1);
    // A copy of every height taken before firing, so each cell's drop can be measured after the
    // landing.
    std::vector<uint8_t> before(m_map->m_heights.length());
    for (int32_t i = 0; i < m_map->m_heights.length(); ++i) before[i] = m_map->m_heights[i];
    m_player->fire();
    Ref<Shell> shell = findInWorld<Shell>(m_world);
    ASSERT_NE(shell, nullptr);
    for (int32_t frame = 0; frame < 100 && m_world->find(shell); ++frame) frames(1);
    ASSERT_TRUE(shell->m_grounded);
    ASSERT_NE(m_map->textureAt(shell->m_x3, shell->m_z3), 0) << "the shell fell into water";
    int32_t changed = 0, deepest = 0;
    double farthest = 0;
    for (int32_t i = 0; i < m_map->m_heights.length(); ++i) {
        const int32_t drop = before[i] - m_map->m_heights[i];
        if (drop == 0) continue;
        ++changed;
        deepest = std::max(deepest, drop);
        // The grid is 256 cells wide with 65536 raw per unit: cell i lies at column i % 256, row i
        // / 256.
        const double dx = (i % 256) * 65536.0 - shell->m_x3, dz = (i / 256) * 65536.0 - shell->m_z3;
        farthest = std::max(farthest, std::hypot(dx, dz) / 65536);
        EXPECT_GE(drop, 0) << "a crater only lowers the ground";
    }
    EXPECT_GE(changed, 8) << "more than a cell or two";
    EXPECT_LE(farthest, 2.75) << "about two units across the ground, more on its uphill side";
    EXPECT_GE(deepest, 4) << "a quarter of a unit deep at least";
    EXPECT_LE(deepest, 9) << "no deeper than about half a unit";
    // Every grid point within a unit of the centre is in the bowl.
    for (int32_t j = (shell->m_z3 >> 16) - 1; j <= (shell->m_z3 >> 16) + 2; ++j) {
        for (int32_t i = (shell->m_x3 >> 16) - 1; i <= (shell->m_x3 >> 16) + 2; ++i) {
            const double d = std::hypot(i * 65536.0 - shell->m_x3, j * 65536.0 - shell->m_z3) / 65536;
            if (d < 1.0) {
                EXPECT_LT(m_map->m_heights[j * 256 + i], before[j * 256 + i]) << i << "," << j;
            }
        }
    }
}

TEST_F(BattleGround, PlayersShellsDestroyAnEnemyInTwoHitsEnemyShellsSpareEnemies) {
    addPlayer();
    Ref<Tank> enemy = addEnemy(8, 8192);
    Ref<Tank> other = addEnemy(16, 8192);
    // Wandering away along the line of fire.
    for (Tank* tank : {enemy.get(), other.get()}) {
        tank->m_timer = 0;
        tank->m_goalX = aheadX(200);
        tank->m_goalZ = aheadZ(200);
    }
    // The nearer enemy fires at the farther one, straight ahead: no damage between enemies.
    enemy->fire();
    frames(8);
    EXPECT_EQ(other->m_damage, 0);

    m_player->fire();
    frames(8);
    EXPECT_EQ(enemy->m_damage, 1);
    m_player->fire();
    frames(8);
    // The second hit destroys it: the count falls from five to four and damage -1 marks it as
    // wrecked.
    EXPECT_EQ(m_game->m_enemiesLeft, 4);
    EXPECT_EQ(enemy->m_damage, -1);
    EXPECT_FALSE(enemy->hasParent());
    // Three hit sounds: the enemy's shell striking the other enemy, then the player's two hits.
    EXPECT_GE(soundCount("hit"), 3);
    EXPECT_EQ(soundCount("stinger"), 1);
}

TEST_F(BattleGround, EnemyThirtyUnitsAheadTurnsClosesInAimsAndFires) {
    addPlayer();
    // Facing away from the player.
    Ref<Tank> enemy = addEnemy(30, m_player->m_angleY);
    int32_t frame = 0;
    // Up to 600 frames, 38.4 s, for it to turn, close in and fire.
    for (; frame < 600 && shellOf(m_world, enemy) == nullptr; ++frame) frames(1);
    ASSERT_NE(shellOf(m_world, enemy), nullptr) << "no shot in " << frame * 64 << " ms";
    // 2184400 raw is the top of an enemy's fire range, so the shot came from within range.
    EXPECT_LT(enemy->distanceTo(m_player), 2184400);
    EXPECT_LE(enemy->m_drive, 0);
}

TEST_F(BattleGround, RammingTheTruckTipsAndDisablesItAndTenLoadsFollow) {
    addPlayer();
    // Ten loads take the rounds from 2 to 22, two rounds per load.
    m_player->m_rounds = 2;
    Ref<Truck> truck = createTruck(m_game, m_player);
    truck->m_damage = 0;
    const int32_t x = aheadX(4);
    const int32_t z = aheadZ(4);
    truck->setPosition3(x, m_terrain->heightAt(x, z), z);
    truck->m_angleY = m_player->m_angleY;
    truck->m_goalX = aheadX(300);
    truck->m_goalZ = aheadZ(300);
    // Settled on the ground before it joins the world and the view.
    truck->settle();
    m_world->add(truck);
    m_view->add(truck);
    press('2');
    int32_t frame = 0;
    for (; frame < 150 && !truck->m_disabled; ++frame) frames(1);
    ASSERT_TRUE(truck->m_disabled) << "not disabled after " << frame * 64 << " ms";
    EXPECT_EQ(truck->m_supplies, 10);
    release('2');
    for (frame = 0; frame < 100 && truck->m_supplies > 0; ++frame) {
        frames(1);
        transferSupplies(truck, m_player);
    }
    EXPECT_EQ(truck->m_supplies, 0);
    EXPECT_EQ(m_player->m_rounds, 22);
    // Ramming the truck is not counted as destroying an enemy.
    EXPECT_EQ(m_game->m_enemiesLeft, 5);
}

TEST_F(BattleGround, ThreeEnemiesAndTheTruckFightForAMinuteAndAHalf) {
    addPlayer();
    m_player->m_rounds = 0;  // so that the truck comes
    Ref<Tank> enemies[3];
    for (Ref<Tank>& enemy : enemies) {
        enemy = addEnemy(0, 0);
        enemy->respawn();
    }
    Ref<Truck> truck = createTruck(m_game, m_player);
    m_world->add(truck);
    int32_t hitsOnPlayer = 0;
    bool truckCame = false;
    // 1400 frames of 64 ms is 89.6 s.
    for (int32_t frame = 0; frame < 1400; ++frame) {
        // Cleared each frame, so the sum counts only damage taken during that frame.
        m_player->m_damage = 0;
        frames(1);
        hitsOnPlayer += m_player->m_damage;
        truckCame = truckCame || truck->hasParent();
        for (const Ref<Tank>& enemy : enemies) {
            // Destroyed enemies are moved far off the map while they wait, so they are left out of
            // the bounds check.
            if (enemy->m_damage == -1) continue;
            // Enemies stay within reach of the map (they may come from beyond its east edge).
            ASSERT_GT(enemy->m_x3, -kGroundUnit * 100) << frame;
            ASSERT_LT(enemy->m_x3, kMapSize + kGroundUnit * 100) << frame;
        }
    }
    EXPECT_GT(hitsOnPlayer, 0);
    EXPECT_GT(soundCount("shoot"), 3);
    EXPECT_TRUE(truckCame);  // the player has no rounds left: the convoy brings some
    // No enemy is destroyed in this test, so all five remain.
    EXPECT_EQ(m_game->m_enemiesLeft, 5);
}

}  // namespace
}  // namespace korvane::test
