// The player's tank under the keys: drive and coasting, turning and aiming rates, the trigger.
#include "tests/vehicles/VehicleFixture.h"

namespace korvane::test {
namespace {

TEST_F(VehicleTest, HeldDriveReachesFullDriveAndCoastsToRest) {
    Ref<Tank> tank = addPlayer();
    press(tank, '2');
    frames(1);
    EXPECT_EQ(tank->m_drive, 2048 * 64 - 64 * 64);
    frames(9);
    // Full drive less one frame of rolling friction, kept while the key is held.
    EXPECT_EQ(tank->m_drive, kMaxDrive - 64 * 64);
    frames(5);
    EXPECT_EQ(tank->m_drive, kMaxDrive - 64 * 64);
    // Northwards at the drive, less the air drag within the frame.
    EXPECT_NEAR(tank->m_vel->m_z, -mulFixed(kMaxDrive - 64 * 64, cosFixed(0)), 1000);
    EXPECT_LT(tank->m_z3, kCentre - kUnit);
    EXPECT_EQ(tank->m_x3, kCentre);

    release('2');
    int32_t coasting = 0;
    while (tank->m_drive > 0 && coasting < 1000) {
        frames(1);
        ++coasting;
    }
    // 64 per ms: about 5.1 s from full drive.
    EXPECT_EQ(coasting * 64, 79 * 64);
    frames(10);
    EXPECT_EQ(tank->m_vel->m_x, 0);
    EXPECT_EQ(tank->m_vel->m_z, 0);
}

struct TurnCase {
    const char* what;
    bool aiming;
    int32_t key;
    int32_t afterEight;  // angle after 8 frames of 64 ms
    int32_t afterTen;    // after 10: the step doubles once the key has been held over 500 ms
};

int32_t turnedAngle(const TurnCase& c, Tank* tank) {
    if (!c.aiming) return tank->m_angleY;
    return c.key == kKeyUp || c.key == kKeyDown ? tank->m_gun->m_angleX : tank->m_turret->m_angleY;
}

TEST_F(VehicleTest, HullTurretAndGunTurnAtTheirRatesDoublingAfterHalfASecond) {
    const TurnCase cases[] = {
        {"hull left, 8 per ms", false, kKeyLeft, -8 * 64 * 8, -8 * 64 * 8 - 2 * 16 * 64},
        {"hull right", false, kKeyRight, 8 * 64 * 8, 8 * 64 * 8 + 2 * 16 * 64},
        {"turret right, 4 per ms", true, kKeyRight, 4 * 64 * 8, 4 * 64 * 8 + 2 * 8 * 64},
        {"gun down, 2 per ms, stops at 910", true, kKeyDown, 910, 910},
        {"gun up, stops at -1456", true, kKeyUp, -2 * 64 * 8, -1456},
    };
    for (const TurnCase& c : cases) {
        Ref<Tank> tank = addPlayer();
        tank->m_aiming = c.aiming;
        press(tank, c.key);
        frames(8);
        EXPECT_EQ(turnedAngle(c, tank), c.afterEight) << c.what;
        frames(2);
        EXPECT_EQ(turnedAngle(c, tank), c.afterTen) << c.what;
        release(c.key);
        m_game->dispose();
    }
}

TEST_F(VehicleTest, DrivingSwingsTheTurretToTheFrontAndLevelsTheGun) {
    for (const int32_t sign : {1, -1}) {
        Ref<Tank> tank = addPlayer();
        tank->m_turret->m_angleY = 2000 * sign;
        tank->m_gun->m_angleX = -1000 * sign;
        press(tank, '2');
        frames(1);
        EXPECT_EQ(tank->m_turret->m_angleY, (2000 - 125) * sign);
        frames(100);
        EXPECT_EQ(tank->m_turret->m_angleY, 0);
        EXPECT_EQ(tank->m_gun->m_angleX, 0);
        release('2');
        m_game->dispose();
    }
}

TEST_F(VehicleTest, WreckedOrFallenPlayerLeavesTheWorld) {
    for (const bool fallen : {false, true}) {
        Ref<Tank> tank = addPlayer();
        if (fallen) {
            tank->setPosition3(kCentre, -109221, kCentre);
        } else {
            tank->m_damage = 50;
        }
        frames(1);
        EXPECT_FALSE(m_world->find(tank)) << fallen;
        EXPECT_FALSE(tank->hasParent()) << fallen;
        // The application keeps the player's tank for the next battle; here its tree is taken apart.
        tank->release();
        m_game->dispose();
    }
}

TEST_F(VehicleTest, WithKeyLabelsShownOnlyTheDigitKeysDriveAndTurnsDoNotSpeedUp) {
    Ref<Tank> tank = addPlayer();
    tank->m_simpleControls = 1;
    m_view->keyDown(kKeyUp);
    frames(3);
    EXPECT_EQ(tank->m_drive, 0);
    release(kKeyUp);
    m_view->keyDown('2');
    frames(3);
    EXPECT_GT(tank->m_drive, 0);
    release('2');
    m_view->keyDown('4');
    const int32_t yaw = tank->m_angleY;
    frames(12);
    EXPECT_EQ(tank->m_angleY, wrapAngle(yaw - 12 * 8 * 64));
}

TEST_F(VehicleTest, AKeyPressRestartsTheHoldTime) {
    Ref<Tank> tank = addPlayer();
    press(tank, kKeyLeft);
    frames(9);
    EXPECT_GT(tank->m_turnHeld, 500);
    press(tank, kKeyLeft);
    frames(1);
    EXPECT_EQ(tank->m_turnHeld, 0);
}

TEST_F(VehicleTest, TriggerFiresOncePerReloadAndClicksWhenEmpty) {
    Ref<Tank> tank = addPlayer();
    tank->m_rounds = 2;
    tank->m_timer = 1000;
    press(tank, kKeySelect);
    frames(1);
    EXPECT_EQ(tank->m_rounds, 1);
    EXPECT_EQ(soundCount("shoot"), 1);
    press(tank, kKeySelect);  // 64 ms later: still reloading
    frames(1);
    EXPECT_EQ(tank->m_rounds, 1);

    tank->m_rounds = 0;
    tank->m_timer = 1000;
    press(tank, kKeySelect);
    frames(1);
    EXPECT_EQ(tank->m_rounds, 0);
    EXPECT_EQ(soundCount("stinger5"), 1);
    EXPECT_EQ(soundCount("shoot"), 1);
    EXPECT_LT(tank->m_timer, 800);
}

}  // namespace
}  // namespace korvane::test
