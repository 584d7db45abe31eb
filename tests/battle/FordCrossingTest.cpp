// The river crossed at a ford at full throttle through the game's own keys, on the summer map from the
// west bank and on the winter map from the east bank: the tank stays dry, level enough and undamaged.
#include "game/BattleRules.h"
#include "game/Campaign.h"
#include "tests/battle/BattleBot.h"
#include "tests/battle/BattleFixture.h"

namespace korvane::test {
namespace {

constexpr int32_t kUnit = 65536;

class FordCrossingTest : public BattleFixture {
protected:
    // The enemies and the truck wait out of the way, so nothing but the river stands in the way.
    void clearTheField() {
        for (Vphob* object = m_battle->m_game->m_physics->m_head; object; object = object->m_nextInWorld) {
            auto* tank = dynamic_cast<Tank*>(object);
            if (tank == nullptr || tank == m_battle->m_playerTank.get()) continue;
            tank->removeFromParent();
            tank->hideToWait();
            tank->m_timer = -1000000000;
        }
    }
};

TEST_F(FordCrossingTest, TheTankCrossesAtAFordAtFullThrottleAndArrivesUndamaged) {
    struct Case {
        int32_t side;
        int32_t waterCode;  // 0 for the summer set, 10 for the winter one
        int32_t across;     // +1 eastwards, -1 westwards
    };
    for (const Case c : {Case{kSideAllied, 0, 1}, Case{kSideSoviet, 10, -1}}) {
        start(176, 220, 0, c.side, kNewCampaignFront);
        ASSERT_EQ(m_battle->m_game->m_waterCode, c.waterCode);
        clearTheField();
        BattleBot bot(m_battle);
        int32_t fordX = 0, fordZ = 0;
        ASSERT_TRUE(bot.findFord(128 * kUnit, fordX, fordZ));
        Tank* tank = m_battle->m_playerTank;
        const int32_t startX = fordX - c.across * 20 * kUnit;
        tank->setPosition3(startX, m_battle->m_terrainView->heightAt(startX, fordZ), fordZ);
        tank->m_angleY = c.across * 8192;
        tank->settle();
        m_battle->cameraFollow();
        const int32_t damage = tank->m_damage;
        const int32_t goalX = fordX + c.across * 20 * kUnit;
        bool arrived = false;
        int32_t steepest = 0;
        int32_t slowestOnTheFord = kMaxDrive;
        bool wet = false;
        for (int32_t frame = 0; frame < 300 && !arrived; ++frame) {
            ASSERT_TRUE(BattleFixture::frame());
            arrived = bot.driveTo(goalX, fordZ, 2 * kUnit);
            steepest = std::max({steepest, std::abs(tank->m_angleX), std::abs(tank->m_angleZ)});
            wet = wet || tank->m_gravity == kWaterGravity;
            if (std::abs(tank->m_x3 - fordX) < 6 * kUnit) slowestOnTheFord = std::min(slowestOnTheFord, tank->m_drive);
        }
        EXPECT_TRUE(arrived) << "side " << c.side << " stopped at x " << tank->m_x3 / kUnit;
        EXPECT_TRUE(tank->hasParent());
        EXPECT_EQ(tank->m_damage, damage);
        EXPECT_FALSE(wet) << "side " << c.side;
        // Full throttle all the way over (a frame in which a steering key goes down takes no throttle).
        EXPECT_GE(slowestOnTheFord, kMaxDrive * 9 / 10) << "side " << c.side;
        EXPECT_LT(steepest, 1820) << "side " << c.side << ": more than 20 degrees of pitch or roll";
        EXPECT_GE(tank->m_y3, m_battle->m_terrainView->heightAt(tank->m_x3, tank->m_z3) - 4096);
        m_battle->dispose();
        m_screen->removeAllDeep();
    }
}

}  // namespace
}  // namespace korvane::test
