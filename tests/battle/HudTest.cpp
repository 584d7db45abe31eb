// The radar's blips and the status lines' fading, on plain vehicles without a map or models.
#include <gtest/gtest.h>

#include "game/Hud.h"
#include "runtime/Fixed.h"
#include "tests/support/FakeHost.h"

namespace korvane::test {
namespace {

class HudTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerTextNodes();
        m_hud->build(nullptr, 0, false);
        m_player->setPosition3(8388608, 0, 8388608);
        m_scene->add(m_player);
    }
    void TearDown() override {
        m_world->clear();
        m_scene->removeAllDeep();
        m_hud->m_radar->removeAllDeep();
        m_hud->m_statusPanel->removeAllDeep();
        m_hud->m_driveLegend->removeAllDeep();
        m_hud->m_aimLegend->removeAllDeep();
    }

    // A vehicle registered on the radar, in the world and (unless away) in the scene.
    Ref<Tank> vehicle(int32_t tag, int32_t dx, int32_t dz, bool away = false) {
        Ref<Tank> tank = make<Tank>();
        tank->setPosition3(m_player->m_x3 + dx, 0, m_player->m_z3 + dz);
        m_hud->registerBlip(tank, tag);
        m_world->add(tank);
        if (!away) m_scene->add(tank);
        return tank;
    }
    // The blip of the n-th registered vehicle.
    Vsprite* blip(int32_t n) {
        Vsprite* b = m_hud->m_radar->m_firstChild;
        for (int32_t i = 0; i < n; ++i) b = b->m_next;
        return b;
    }
    int32_t blipX(int32_t n) { return blip(n)->m_x >> kFixedShift; }
    int32_t blipY(int32_t n) { return blip(n)->m_y >> kFixedShift; }

    FakeHost m_host;
    Ref<Hud> m_hud = make<Hud>();
    Ref<Vphysics> m_world = make<Vphysics>();
    Ref<Vsprite> m_scene = make<Vsprite>();
    Ref<Tank> m_player = make<Tank>();
};

// Blips are taken in world order (newest first): the first registered vehicle is the last in the world.
TEST_F(HudTest, BlipsShowDirectionRelativeToTheView) {
    vehicle(kTagEnemy, 0, -5000000);  // north, far
    vehicle(kTagEnemy, 655360, 0);    // east, 10 units
    m_hud->updateRadar(m_world, m_player, 1, 0);
    EXPECT_EQ(blipX(1), 31);
    EXPECT_EQ(blipY(1), 0) << "straight ahead, at the rim";
    EXPECT_GT(blipX(0), 31);
    EXPECT_EQ(blipY(0), 31);
    EXPECT_EQ(blip(0)->m_fill, 0xFFFFC0C0u);
    // The view turned to face east (the application's heading is the negated camera heading).
    m_hud->updateRadar(m_world, m_player, 1, -8192);
    EXPECT_EQ(blipX(0), 31);
    EXPECT_LT(blipY(0), 31) << "east is now ahead";
    EXPECT_LT(blipX(1), 31) << "north is now to the left";
}

TEST_F(HudTest, ParkedTruckLeavesTheRadarAndWaitingEnemiesShowTowardsTheirSide) {
    vehicle(kTagTruck, kParked - 8388608, 0, true);
    vehicle(kTagEnemy, 100, 100, true);
    vehicle(kTagPlayerShell, 0, 0);  // no blip
    m_hud->updateRadar(m_world, m_player, 3, 0);
    EXPECT_EQ(blipX(0), 0) << "spawn side 3: the west rim";
    EXPECT_EQ(blipY(0), 31);
    EXPECT_EQ(blipX(1), 10000);
}

TEST_F(HudTest, LinesFadeFromLitToRest) {
    Vsprite* line = m_hud->m_fuelLine;
    line->setAlpha(kLineLit);
    m_hud->fadeItem(line, 64);
    EXPECT_EQ(line->m_alpha, kLineLit - 256);
    for (int32_t i = 0; i < 100; ++i) m_hud->fadeItem(line, 64);
    EXPECT_EQ(line->m_alpha, kLineRest);
}

TEST_F(HudTest, ArmorShownStaysWithinTwoDigits) {
    EXPECT_EQ(armorShown(40), 10);
    EXPECT_EQ(armorShown(60), 0);
    EXPECT_EQ(armorShown(-70), 99);
}

}  // namespace
}  // namespace korvane::test
