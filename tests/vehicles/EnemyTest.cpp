// The enemy's logic: engaging the player from 30 units, reappearing, and the waypoint and blocking rules.
#include "tests/vehicles/VehicleFixture.h"
#include "tests/vehicles/WorldQueries.h"

namespace korvane::test {
namespace {

TEST_F(VehicleTest, EnemyThirtyUnitsAheadTurnsClosesInAimsAndFires) {
    m_game->m_enemiesLeft = 5;
    Ref<Tank> player = addPlayer();
    Ref<Tank> enemy = addEnemy(player, 0, 0);
    // As at a level start: a fresh goal and fire range, then placed 30 units in front of the player,
    // facing away from it.
    enemy->respawn();
    enemy->setPosition3(kCentre, 0, kCentre - 30 * kUnit);
    enemy->m_angleY = 0;
    int32_t frame = 0;
    Shell* shell = nullptr;
    for (; frame < 400 && shell == nullptr; ++frame) {
        frames(1);
        shell = shellOf(m_world, enemy);
    }
    ASSERT_NE(shell, nullptr) << "no shot in " << frame * 64 << " ms";
    EXPECT_EQ(soundCount("shoot"), 1);
    // It stopped, faced the player with hull and turret, and fired from within its range.
    EXPECT_LE(enemy->m_drive, 0);
    const int32_t bearing = enemy->arcTan2(player->m_x3 - enemy->m_x3, enemy->m_z3 - player->m_z3);
    const int32_t aimError = wrapAngle(bearing - enemy->m_angleY - enemy->m_turret->m_angleY);
    EXPECT_LE(aimError, 91);
    EXPECT_GE(aimError, -91);
    EXPECT_LT(enemy->distanceTo(player), 2184400);
    EXPECT_GT(shell->m_vel->m_z, 0);  // towards the player, south
}

TEST_F(VehicleTest, DestroyedEnemyWaitsThenReappearsAroundThePlayer) {
    m_game->m_enemiesLeft = 5;
    Ref<Tank> player = addPlayer();
    Ref<Tank> enemy = addEnemy(player, kCentre, kCentre - 20 * kUnit);
    enemy->m_damage = 2;
    frames(1);
    EXPECT_EQ(m_game->m_enemiesLeft, 4);
    EXPECT_TRUE(enemy->isWaiting());
    EXPECT_LE(enemy->m_timer, -1000);
    EXPECT_GE(enemy->m_timer, -5000);
    frames(80);  // over 5 s
    EXPECT_TRUE(enemy->hasParent());
    EXPECT_EQ(enemy->m_damage, 0);
    EXPECT_EQ(enemy->m_radius, kTankRadius);
    const int32_t d = enemy->distanceTo(player);
    EXPECT_GT(d, 30 * kUnit);
    EXPECT_LT(d, 100 * kUnit);
}

TEST_F(VehicleTest, LastEnemiesComeFromBeyondTheSpawnEdgeOneHitFromDestruction) {
    m_game->m_enemiesLeft = 2;
    m_game->m_spawnSide = 1;
    m_game->m_heading = 8192;  // the camera looks east, towards the spawn edge
    Ref<Tank> player = addPlayer();
    player->setPosition3(kMapSize - 40 * kUnit, 0, kCentre);
    Ref<Tank> enemy = addEnemy(player, kCentre, kCentre);
    enemy->hideToWait();
    enemy->m_timer = 0;
    for (int32_t frame = 0; frame < 200 && enemy->isWaiting(); ++frame) frames(1);
    ASSERT_FALSE(enemy->isWaiting());
    EXPECT_GE(enemy->m_x3, kMapSize);
    EXPECT_EQ(enemy->m_damage, 1);
    EXPECT_EQ(enemy->m_radius, kEdgeTankRadius);
}

TEST_F(VehicleTest, EnemyDestroyedWhenNoKillsAreLeftLeavesTheWorldForGood) {
    m_game->m_enemiesLeft = 1;
    Ref<Tank> player = addPlayer();
    Ref<Tank> enemy = addEnemy(player, kCentre, kCentre - 20 * kUnit);
    enemy->m_damage = 2;
    frames(1);
    EXPECT_EQ(m_game->m_enemiesLeft, 0);
    EXPECT_FALSE(m_world->find(enemy));
    EXPECT_FALSE(enemy->hasParent());
}

TEST_F(VehicleTest, WaterAheadBlocksAndWaypointsAvoidWater) {
    Ref<Tank> player = addPlayer();
    Ref<Tank> enemy = addEnemy(player, kCentre - 10 * kUnit, kCentre);
    m_game->m_waterFromX = kCentre - 10 * kUnit + 3 * kUnit;
    EXPECT_TRUE(enemy->isBlocked(8192));   // east: water 3 units ahead, probed 3.5 units ahead
    EXPECT_FALSE(enemy->isBlocked(-8192));  // west: dry
    m_game->m_spawnSide = 3;
    for (int32_t i = 0; i < 20; ++i) {
        enemy->pickWaypoint(16380);
        EXPECT_LT(enemy->m_goalX, m_game->m_waterFromX);
        EXPECT_GE(enemy->m_fireRange, 1092200);
        EXPECT_LE(enemy->m_fireRange, 2184400);
    }
}

TEST_F(VehicleTest, OneWetCornerBuoysTheHull) {
    Ref<Tank> player = addPlayer();
    m_game->m_waterFromX = kCentre + 50000;  // only the right-hand corners, 60071 out, are wet
    player->settle();
    EXPECT_EQ(player->m_gravity, kWaterGravity);
    EXPECT_EQ(player->m_groundContacts, 2);
    m_game->m_waterFromX = 0x7FFFFFFF;
    player->settle();
    EXPECT_EQ(player->m_gravity, kGravity);
    EXPECT_EQ(player->m_groundContacts, 4);
}

}  // namespace
}  // namespace korvane::test
