// Where vehicles touch: every vehicle's models lie within its collision radius, and tanks rammed at full
// drive, head on, broadside or meeting, stay a hull apart: the physics keeps their centres at least the
// collision boxes' width (2 x 109220 raw) apart.
#include <cmath>

#include "engine3d/V3dModel.h"
#include "tests/vehicles/BattleGround.h"

namespace korvane::test {
namespace {

constexpr double kHalfLength = 87376;  // the footprint's corners, which the hull models fill
constexpr double kHalfWidth = 60071;

double centreDistance(Tank* a, Tank* b) {
    return std::hypot(static_cast<double>(a->m_x3) - b->m_x3, static_cast<double>(a->m_z3) - b->m_z3);
}

// The farthest any part of the vehicle's models reaches from its centre in the ground plane (raw).
double reach(Tank* vehicle) {
    double farthest = 0;
    for (Vsprite* part = vehicle->m_firstChild; part != nullptr; part = part->m_next) {
        const auto* model = dynamic_cast<const V3dModel*>(part->m_model.get());
        if (model == nullptr) continue;
        for (int32_t v = 0; v < model->m_vertexCount; ++v) {
            const double x = part->m_x3 + static_cast<double>(model->m_vx[v]) * model->m_scale / 32768;
            const double z = part->m_z3 + static_cast<double>(model->m_vz[v]) * model->m_scale / 32768;
            farthest = std::max(farthest, std::hypot(x, z));
        }
    }
    return farthest;
}

// Every vehicle, gun included and turned any way about the turret axis, lies within its collision radius
// of its centre, so two vehicles the physics keeps apart never overlap on the screen.
TEST_F(BattleGround, EveryVehicleFitsWithinItsCollisionRadius) {
    for (const int32_t type : {1, 2, 3}) {
        Ref<Tank> tank = createTank(m_game, type, 2);
        EXPECT_GT(reach(tank), 0.8 * kTankRadius) << "type " << type;
        EXPECT_LE(reach(tank), kTankRadius) << "type " << type;
        tank->removeAllDeep();
    }
    addPlayer();
    Ref<Truck> truck = createTruck(m_game, m_player);
    EXPECT_LE(reach(truck), kTankRadius) << "the truck";
    truck->removeAllDeep();  // its nodes hold each other and it never joined the view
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
