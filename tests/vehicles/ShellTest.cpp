// Shells, tracers and flashes: flight, landing, the explosion pictures, craters, hits and the free pools.
#include "tests/vehicles/VehicleFixture.h"
#include "tests/vehicles/WorldQueries.h"

namespace korvane::test {
namespace {

struct CraterCase {
    const char* what;
    bool water;
    bool onScreen;
    size_t craters;
};

TEST_F(VehicleTest, FiredShellFliesLandsExplodesAndReturnsToItsPool) {
    const CraterCase cases[] = {
        {"on land and on the screen", false, true, 1},
        {"in water", true, true, 0},
        {"off the screen", false, false, 0},
    };
    for (const CraterCase& c : cases) {
        m_game->m_craters.clear();
        m_game->m_waterFromX = c.water ? 0 : 0x7FFFFFFF;
        m_game->m_onScreen = c.onScreen;
        Ref<Tank> tank = addPlayer();
        tank->fire();
        Ref<Shell> shell = findInWorld<Shell>(m_world);
        ASSERT_NE(shell, nullptr);
        const int32_t freeBefore = freeShellCount();
        std::vector<int32_t> pictures;
        int32_t flightFrames = 0;
        for (int32_t frame = 0; frame < 200 && m_world->find(shell); ++frame) {
            if (shell->m_gravity != 0) ++flightFrames;
            frames(1);
            if (shell->m_gravity == 0 && (pictures.empty() || pictures.back() != shell->m_picture)) {
                pictures.push_back(shell->m_picture);
            }
        }
        EXPECT_GT(flightFrames, 3) << c.what;
        EXPECT_TRUE(shell->m_grounded) << c.what;
        EXPECT_LT(shell->m_z3, kCentre - 10 * kUnit) << c.what;
        // 17 to 29 at 128 ms each; a crater-making shell skips 21, drawn while the ground was carved.
        std::vector<int32_t> expected;
        for (int32_t p = 17; p <= 29; ++p) {
            if (p != 21 || c.craters == 0) expected.push_back(p);
        }
        EXPECT_EQ(pictures, expected) << c.what;
        EXPECT_EQ(m_game->m_craters.size(), c.craters) << c.what;
        EXPECT_FALSE(shell->hasParent()) << c.what;
        EXPECT_EQ(freeShellCount(), freeBefore + 1) << c.what;
        EXPECT_EQ(shell->m_owner, nullptr) << c.what;
        EXPECT_EQ(findInWorld<Tracer>(m_world), nullptr) << c.what;
        EXPECT_EQ(findInWorld<Flash>(m_world), nullptr) << c.what;
        // A tracer lives 384 ms, so the flight's puffs were recycled: fewer tracers than flight frames.
        EXPECT_GT(freeTracerCount(), 0) << c.what;
        EXPECT_LT(freeTracerCount(), flightFrames) << c.what;
        m_game->dispose();
    }
}

TEST_F(VehicleTest, RepeatedFiringReusesFinishedShellsTracersAndFlashes) {
    Ref<Tank> tank = addPlayer();
    tank->fire();
    frames(60);
    ASSERT_EQ(freeShellCount(), 1);
    const int32_t tracers = freeTracerCount();
    const int32_t flashes = freeFlashCount();
    Shell* first = findInWorld<Shell>(m_world);
    EXPECT_EQ(first, nullptr);
    tank->fire();
    EXPECT_EQ(freeShellCount(), 0);
    EXPECT_EQ(freeFlashCount(), flashes - 1);
    frames(1);
    EXPECT_EQ(freeTracerCount(), tracers - 1);
    frames(60);
    EXPECT_EQ(freeShellCount(), 1);
    EXPECT_EQ(freeTracerCount(), tracers);
    EXPECT_EQ(freeFlashCount(), flashes);
}

TEST_F(VehicleTest, PlayersShellsDestroyAnEnemyInTwoHits) {
    m_game->m_enemiesLeft = 5;
    Ref<Tank> player = addPlayer();
    Ref<Tank> enemy = addEnemy(player, kCentre, kCentre - 8 * kUnit);
    enemy->m_timer = 0;
    enemy->m_goalX = kCentre;
    enemy->m_goalZ = kCentre - 100 * kUnit;
    player->fire();
    Ref<Shell> shell = findInWorld<Shell>(m_world);
    frames(8);
    EXPECT_EQ(enemy->m_damage, 1);
    EXPECT_EQ(soundCount("hit"), 1);
    // A hit on a vehicle explodes in the air: no crater.
    EXPECT_FALSE(shell->m_grounded);
    frames(30);
    EXPECT_TRUE(m_game->m_craters.empty());
    EXPECT_EQ(m_game->m_enemiesLeft, 5);
    player->fire();
    frames(8);
    // Destroyed: counted, and hidden until it comes back.
    EXPECT_EQ(m_game->m_enemiesLeft, 4);
    EXPECT_EQ(soundCount("stinger"), 1);
    EXPECT_EQ(enemy->m_damage, -1);
    EXPECT_FALSE(enemy->hasParent());
    EXPECT_TRUE(m_world->find(enemy));
    EXPECT_GT(enemy->m_x3, 2 * kMapSize);
}

TEST_F(VehicleTest, EnemyShellsHurtOnlyThePlayer) {
    m_game->m_enemiesLeft = 5;
    Ref<Tank> player = addPlayer();
    Ref<Tank> shooter = addEnemy(player, kCentre, kCentre + 8 * kUnit);
    Ref<Tank> other = addEnemy(player, kCentre, kCentre + 16 * kUnit);
    for (Tank* enemy : {shooter.get(), other.get()}) {
        enemy->m_timer = 0;
        enemy->m_goalX = enemy->m_x3;
        enemy->m_goalZ = kCentre + 100 * kUnit;
    }
    // Facing south, away from the player, at the other enemy.
    shooter->m_angleY = 16384;
    shooter->settle();
    shooter->fire();
    frames(8);
    EXPECT_EQ(other->m_damage, 0);
    EXPECT_EQ(soundCount("hit"), 1);

    shooter->m_angleY = 0;
    shooter->settle();
    shooter->fire();
    frames(8);
    EXPECT_EQ(player->m_damage, 41);
    EXPECT_EQ(soundCount("hit"), 2);
}

TEST_F(VehicleTest, ShellFiredPointBlankPassesItsOwnTank) {
    Ref<Tank> player = addPlayer();
    player->m_gun->m_angleX = 910;  // gun lowered as far as it goes
    player->settle();
    player->fire();
    frames(30);
    EXPECT_EQ(player->m_damage, 40);
    EXPECT_EQ(soundCount("hit"), 0);
}

TEST_F(VehicleTest, CrossingShellsDoNotStopEachOther) {
    Ref<Tank> player = addPlayer();
    // Facing each other, further apart than a shell carries: the two shells meet half way.
    Ref<Tank> enemy = addEnemy(player, kCentre, kCentre - 34 * kUnit);
    enemy->m_timer = 0;
    enemy->m_angleY = 16384;
    enemy->settle();
    player->fire();
    enemy->fire();
    for (int32_t frame = 0; frame < 20; ++frame) {
        frames(1);
        for (Vphob* object = m_world->m_head; object != nullptr; object = object->m_nextInWorld) {
            auto* shell = dynamic_cast<Shell*>(object);
            // Stopped in the air without hitting a vehicle would mean it hit the other shell.
            if (shell != nullptr && shell->m_gravity == 0) {
                EXPECT_TRUE(shell->m_grounded) << frame;
            }
        }
    }
    EXPECT_EQ(soundCount("hit"), 0);
    EXPECT_EQ(soundCount("miss"), 1);  // spaced: the second landing falls within 100 ms
}

}  // namespace
}  // namespace korvane::test
