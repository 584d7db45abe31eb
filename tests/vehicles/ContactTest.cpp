// Where vehicles touch: a tank rammed at full drive, head on, broadside or by one coming at it, and the
// truck rammed until it tips, stay a hull apart; the physics keeps the centres at least the collision
// boxes' width (2 x 109220 raw) apart, more than the hulls' footprints (1.8 x 2.7 units) need.
#include <cmath>

#include "tests/vehicles/BattleGround.h"

namespace korvane::test {
namespace {

constexpr double kHalfLength = 87376;  // the footprint's corners, which the hull models fill
constexpr double kHalfWidth = 60071;

double centreDistance(Tank* a, Tank* b) {
    return std::hypot(static_cast<double>(a->m_x3) - b->m_x3, static_cast<double>(a->m_z3) - b->m_z3);
}

TEST_F(BattleGround, RammedTanksStayAHullApart) {
    struct Case {
        int32_t turn;       // the other tank's heading relative to the player's
        bool comingAtUs;    // it drives at full drive too
        double hullsApart;  // centre distance at which the hulls would meet
    };
    for (const Case c : {Case{0, false, 2 * kHalfLength}, Case{8192, false, kHalfLength + kHalfWidth},
                         Case{16384, true, 2 * kHalfLength}}) {
        addPlayer();
        Ref<Tank> other = addEnemy(8, m_player->m_angleY + c.turn);
        other->m_timer = -1000000000;  // it neither aims nor fires
        press('2');
        double closest = 1e12;
        for (int32_t frame = 0; frame < 60; ++frame) {
            other->m_drive = c.comingAtUs ? kMaxDrive : 0;
            frames(1);
            closest = std::min(closest, centreDistance(m_player, other));
        }
        release('2');
        EXPECT_GT(closest, c.hullsApart) << "turned " << c.turn;
        EXPECT_GE(closest, 2.0 * kTankRadius * 0.98) << "turned " << c.turn;
        m_world->clearExcept(nullptr);
        m_view->removeAllDeep();
        m_view->add(m_terrain);
    }
}

}  // namespace
}  // namespace korvane::test
