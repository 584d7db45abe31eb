// The convoy truck: tipped over and disabled by ramming, its ten supply loads, kills, and reappearing.
#include "tests/vehicles/VehicleFixture.h"

namespace korvane::test {
namespace {

class TruckTest : public VehicleTest {
protected:
    // A truck driving north, away from the player, from `ahead` units in front of it.
    Ref<Truck> addTruck(Tank* player, int32_t ahead) {
        Ref<Truck> truck = createTruck(m_game, player);
        // Damage 0 is the state of a truck on the map, and -1 that of one taken away, as the later
        // tests check.
        truck->m_damage = 0;
        truck->setPosition3(kCentre, 0, kCentre - ahead * kUnit);
        truck->m_goalX = kCentre;
        // A goal 200 units north keeps the truck driving away from the player for the whole test.
        truck->m_goalZ = kCentre - 200 * kUnit;
        truck->settle();
        m_world->add(truck);
        m_view->add(truck);
        return truck;
    }
};

TEST_F(TruckTest, RammingTipsAndDisablesTheTruckAndTenLoadsFollow) {
    m_game->m_enemiesLeft = 5;
    Ref<Tank> player = addPlayer();
    player->m_rounds = 3;
    player->m_fuel = 5 * kFixedOne;
    player->m_damage = 45;
    Ref<Truck> truck = addTruck(player, 4);
    press(player, '2');
    int32_t frame = 0;
    // At most 100 frames of 64 ms, 6.4 s. The loop stops on the first frame the truck is disabled,
    // and frame * 64 reports when that was.
    for (; frame < 100 && !truck->m_disabled; ++frame) frames(1);
    ASSERT_TRUE(truck->m_disabled) << "not disabled after " << frame * 64 << " ms";
    EXPECT_GT(truck->m_angleZ, 0);
    EXPECT_EQ(truck->m_supplies, 10);
    EXPECT_EQ(soundCount("stinger"), 1);
    // Ramming does not count as a kill: the enemies left stay at 5.
    EXPECT_EQ(m_game->m_enemiesLeft, 5);
    release('2');
    // The player is stopped and one more frame is run, so the fuel baseline below changes only by
    // the loads.
    player->m_drive = 0;
    frames(1);
    const int32_t fuel = player->m_fuel;

    int32_t loadFrames = 0;
    while (truck->m_supplies > 0 && loadFrames < 200) {
        frames(1);
        transferSupplies(truck, player);
        ++loadFrames;
    }
    EXPECT_EQ(truck->m_supplies, 0);
    // One load about every 205 ms: ten in a little over two seconds.
    EXPECT_LE(loadFrames * 64, 2800);
    // Ten loads take rounds from 3 to 23 and damage from 45 to 35: two rounds and one point of
    // repair each.
    EXPECT_EQ(player->m_rounds, 23);
    EXPECT_EQ(player->m_fuel, fuel + 10 * 16384);
    EXPECT_EQ(player->m_damage, 35);
    EXPECT_EQ(truck->m_drive, 0);
}

TEST_F(TruckTest, SupplyLoadsStopAtTheirCaps) {
    Ref<Tank> player = addPlayer();
    Ref<Truck> truck = createTruck(m_game, player);
    m_world->add(truck);
    player->m_rounds = 96;
    player->m_fuel = 1310720 - 1;
    player->m_damage = 21;
    truck->m_supplies = 10;
    for (int32_t i = 0; i < 10; ++i) {
        // A timer of 6554 makes each call a due load. 6553 below makes none, so the last load
        // stays.
        truck->m_timer = 6554;
        transferSupplies(truck, player);
    }
    // From 96, only one load's two rounds fit. Fuel, one below 1310720, takes one load of 16384,
    // and damage goes no lower than 20.
    EXPECT_EQ(player->m_rounds, 98);
    EXPECT_EQ(player->m_fuel, 1310720 - 1 + 16384);
    EXPECT_EQ(player->m_damage, 20);
    truck->m_timer = 6553;
    truck->m_supplies = 1;
    transferSupplies(truck, player);
    EXPECT_EQ(truck->m_supplies, 1);
}

TEST_F(TruckTest, OneShellDestroysATruckButOnlyAnUnrammedOneCountsAsAKill) {
    for (const bool rammed : {false, true}) {
        m_game->m_enemiesLeft = 5;
        Ref<Tank> player = addPlayer();
        Ref<Truck> truck = addTruck(player, 8);
        if (rammed) {
            truck->m_disabled = 1;
            truck->m_supplies = 0;
        }
        player->fire();
        frames(10);
        EXPECT_EQ(m_game->m_enemiesLeft, rammed ? 5 : 4) << rammed;
        // Shot either way, the truck has damage -1 and is off the view but still in the physics
        // world; dispose clears it before the next case.
        EXPECT_EQ(truck->m_damage, -1) << rammed;
        EXPECT_FALSE(truck->hasParent()) << rammed;
        EXPECT_TRUE(m_world->find(truck)) << rammed;
        m_game->dispose();
    }
}

TEST_F(TruckTest, WellSuppliedPlayerSeesNoTruckInsideTheMap) {
    m_game->m_enemiesLeft = 5;
    m_game->m_spawnSide = 1;
    Ref<Tank> player = addPlayer();
    player->m_rounds = 20;
    player->m_fuel = 20 * kFixedOne;
    player->m_damage = 30;
    Ref<Truck> truck = createTruck(m_game, player);
    m_world->add(truck);
    frames(200);  // 12.8 s: past the 10 s wait
    EXPECT_FALSE(truck->hasParent());
    EXPECT_EQ(truck->m_damage, -1);

    player->m_rounds = 5;  // now it is needed
    frames(200);
    // Within another 12.8 s the truck is back on the view with damage 0.
    EXPECT_TRUE(truck->hasParent());
    EXPECT_EQ(truck->m_damage, 0);
}

TEST_F(TruckTest, WaterAheadMakesTheTruckBackAway) {
    Ref<Tank> player = addPlayer();
    Ref<Truck> truck = addTruck(player, 20);
    // Water starts 2 units east. The heading and the eastward goal at the truck's own z point it
    // at the water, so it drives backwards.
    m_game->m_waterFromX = kCentre + 2 * kUnit;
    truck->m_angleY = 8192;
    truck->m_goalX = kCentre + 100 * kUnit;
    truck->m_goalZ = truck->m_z3;
    frames(1);
    EXPECT_EQ(truck->m_drive, -10922);
}

}  // namespace
}  // namespace korvane::test
