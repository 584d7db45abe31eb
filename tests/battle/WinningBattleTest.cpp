// A whole battle won through the game's own keys: a bot that sees the field fights every enemy, crosses
// the river at a ford when the last enemies only come over the far edge, and the battle ends as won.

#include "game/BattleRules.h"
#include "game/Campaign.h"
#include "tests/battle/BattleBot.h"
#include "tests/battle/BattleFixture.h"

namespace korvane::test {
namespace {

constexpr int32_t kUnit = 65536;

using WinningBattleTest = BattleFixture;

TEST_F(WinningBattleTest, TheFirstAlliedBattleIsWonOverTheRiver) {
    // A small screen: the battle is the same, its thousand frames are drawn faster.
    start(128, 160, 0, kSideAllied, kNewCampaignFront);
    BattleBot bot(m_battle);
    Tank* tank = m_battle->m_playerTank;
    bool crossed = false;
    int32_t frames = 0;
    // Ten minutes of battle at most (it takes the bot about one).
    for (; frames < 10000; ++frames) {
        if (!frame()) break;
        crossed = crossed || tank->m_x3 > 134 * kUnit;
        bot.play();
    }
    EXPECT_TRUE(m_battle->won()) << "after " << frames << " frames, " << m_battle->enemiesLeft() << " enemies left";
    EXPECT_EQ(m_battle->enemiesLeft(), 0);
    EXPECT_TRUE(crossed) << "the last enemies come over the far edge";
    EXPECT_EQ(m_battle->m_campaignPos, kNewCampaignFront - 1) << "a won Allied battle moves the front east";
}

}  // namespace
}  // namespace korvane::test
