// Aiming: the predicted landing is where the shell really comes down, predicting changes nothing in the
// battle, a shell fired at the predicted point on an enemy hits it, and the reticle and the readout show
// only while aiming.
#include "game/AimMarks.h"
#include "game/ShotPrediction.h"
#include "scene/GameKeys.h"
#include "tests/battle/BattleFixture.h"

namespace korvane::test {
namespace {

using AimTest = BattleFixture;

constexpr int32_t kFrame = 64;

// Steps the battle a frame at a time until the player's shell has come down; whether it did.
bool runUntilLanded(BattleRun& run, Battle& battle, int32_t landings) {
    for (int32_t frame = 0; frame < 200; ++frame) {
        if (!run.frame()) return false;
        if (battle.m_game->m_stats.landings > landings) return true;
    }
    return false;
}

TEST_F(AimTest, TheShellComesDownWherePredictedAndPredictingChangesNothing) {
    start(240, 320, 0);
    Tank* player = m_battle->m_playerTank;
    press(digitKey(9));
    // The gun is loaded 800 ms after the battle's start.
    ASSERT_TRUE(run(900));
    ASSERT_TRUE(m_battle->aiming());
    // Away from the enemy ahead, the gun a little up: the shell comes down on open ground.
    for (const int32_t gun : {-364, -900, 300}) {
        player->m_angleY = wrapAngle(player->m_angleY + 8192);
        player->m_gun->m_angleX = gun;
        ASSERT_TRUE(run(2 * kFrame));
        const int32_t objects = m_battle->m_game->m_physics->count();
        const int32_t x = player->m_x3, y = player->m_y3, z = player->m_z3;
        const int32_t rounds = player->m_rounds;
        Ref<ShotPredictor> predictor = make<ShotPredictor>();
        const ShotLanding landing = predictor->predict(*player, kFrame);
        ASSERT_TRUE(landing.landed) << gun;
        EXPECT_EQ(landing.vehicle, nullptr) << gun;
        EXPECT_EQ(m_battle->m_game->m_physics->count(), objects) << gun;
        EXPECT_EQ(player->m_x3, x);
        EXPECT_EQ(player->m_y3, y);
        EXPECT_EQ(player->m_z3, z);
        EXPECT_EQ(player->m_rounds, rounds);
        const int32_t before = m_battle->m_game->m_stats.landings;
        press('5');
        ASSERT_TRUE(runUntilLanded(m_run, *m_battle, before)) << gun;
        const BattleStats& stats = m_battle->m_game->m_stats;
        EXPECT_EQ(stats.landingX, landing.x) << gun;
        EXPECT_EQ(stats.landingY, landing.y) << gun;
        EXPECT_EQ(stats.landingZ, landing.z) << gun;
        ASSERT_TRUE(run(800));
    }
}

TEST_F(AimTest, AShellFiredAtThePredictedPointOnAnEnemyHitsIt) {
    start(240, 320, 0);
    Tank* player = m_battle->m_playerTank;
    Tank* enemy = m_battle->m_enemyTank;
    press(digitKey(9));
    ASSERT_TRUE(run(900));
    player->m_angleY = player->headingTo(enemy->m_x3, enemy->m_z3);
    ASSERT_TRUE(run(kFrame));
    // The elevation whose predicted landing is on the enemy, searched as a player would raise the gun.
    Ref<ShotPredictor> predictor = make<ShotPredictor>();
    bool onTarget = false;
    for (int32_t gun = kMaxGunPitch; gun >= kMinGunPitch && !onTarget; gun -= 18) {
        player->m_gun->m_angleX = gun;
        player->rebuildPartMatrices();
        onTarget = predictor->predict(*player, kFrame).vehicle == enemy;
    }
    ASSERT_TRUE(onTarget);
    const int32_t damage = enemy->m_damage;
    press('5');
    ASSERT_TRUE(runUntilLanded(m_run, *m_battle, 0));
    EXPECT_EQ(m_battle->m_game->m_stats.hits, 1);
    EXPECT_TRUE(enemy->m_damage > damage || m_battle->enemiesLeft() < 5) << "damage " << enemy->m_damage;
}

TEST_F(AimTest, TheReticleAndTheReadoutShowOnlyWhileAiming) {
    start(240, 320, 0);
    AimMarks* marks = m_battle->m_aimMarks;
    ASSERT_TRUE(run(kFrame));
    auto shown = [&](int32_t picture) {
        for (Vsprite* node = m_screen->m_firstChild; node != nullptr; node = node->m_next) {
            if (node->m_picture == picture) return true;
        }
        return false;
    };
    EXPECT_FALSE(shown(kReticlePicture));
    press(digitKey(9));
    ASSERT_TRUE(run(kFrame));
    EXPECT_TRUE(marks->m_landing.landed);
    EXPECT_TRUE(shown(kReticlePicture));
    press(digitKey(3));
    ASSERT_TRUE(run(kFrame));
    EXPECT_FALSE(shown(kReticlePicture)) << "the map view leaves aiming";
    EXPECT_EQ(gunDegrees(*m_battle->m_playerTank), 0);
    m_battle->m_playerTank->m_gun->m_angleX = -364;
    EXPECT_EQ(gunDegrees(*m_battle->m_playerTank), 4);
}

}  // namespace
}  // namespace korvane::test
