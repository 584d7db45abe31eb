#include <gtest/gtest.h>

#include <cmath>

#include "game/BattleRules.h"
#include "runtime/Fixed.h"

namespace korvane {
namespace {

TEST(BattleRulesTest, TapsBecomeDirections) {
    struct Case {
        int32_t x, y, key;
    };
    // 240 x 320: thirds at 80 / 160 across and 106 / 213 down.
    for (const Case& c : {Case{120, 50, 3}, Case{10, 200, 1}, Case{200, 200, 2}, Case{120, 300, 4},
                          Case{120, 150, 5}, Case{160, 150, 5}, Case{161, 150, 2}}) {
        EXPECT_EQ(tapDirection(c.x, c.y, 240, 320), c.key) << c.x << "," << c.y;
    }
}

TEST(BattleRulesTest, TouchGridWithHiddenLabels) {
    struct Case {
        int32_t x, y, key;
    };
    // Cells of 60 pixels on 240 x 320, rows counted up from the bottom edge.
    for (const Case& c : {Case{30, 300, -1}, Case{90, 300, 1}, Case{150, 300, 2}, Case{210, 300, 5},
                          Case{210, 250, 4}, Case{30, 250, 42}, Case{210, 190, 3}, Case{150, 190, 42},
                          Case{100, 20, 42}}) {
        EXPECT_EQ(touchGridKey(c.x, c.y, 240, 320), c.key) << c.x << "," << c.y;
    }
}

TEST(BattleRulesTest, RadarBlipsTurnWithTheView) {
    // Straight ahead of a view with heading 0 (towards -z) shows above the centre, at the rim when far.
    BlipPosition ahead = blipPosition(0, -5000000, 0);
    EXPECT_EQ(ahead.x, 31);
    EXPECT_EQ(ahead.y, 0);
    BlipPosition right = blipPosition(5000000, 0, 0);
    EXPECT_EQ(right.x, 61);
    EXPECT_EQ(right.y, 31);
    // The view's heading is the negated camera heading: a camera turned towards +x puts that object ahead.
    BlipPosition turned = blipPosition(5000000, 0, -8192);
    EXPECT_EQ(turned.x, 31);
    EXPECT_LE(turned.y, 1);
    // Octagonal distance of 4 x 131072 raw is 0.94 of it: 15 pixels from the centre.
    BlipPosition near = blipPosition(131072 * 4, 0, 0);
    EXPECT_EQ(near.x, 46);
}

// Far enemies show at the rim in their true direction, however far beyond the radar's reach they are:
// (31 + 31 sin t, 31 - 31 cos t) for a bearing t from straight ahead, within the octagonal distance's
// few degrees.
TEST(BattleRulesTest, FarBlipsKeepTheirBearing) {
    constexpr double kPi = 3.14159265358979323846;
    for (const int32_t range : {1100000, 5000000, 20000000}) {
        for (const int32_t degrees : {0, 45, 60, 120, 200, 300}) {
            const double t = degrees * kPi / 180;
            const BlipPosition blip = blipPosition(static_cast<int32_t>(range * std::sin(t)),
                                                   static_cast<int32_t>(-range * std::cos(t)), 0);
            EXPECT_NEAR(blip.x, 31 + 31 * std::sin(t), 2.0) << degrees << " degrees at " << range;
            EXPECT_NEAR(blip.y, 31 - 31 * std::cos(t), 2.0) << degrees << " degrees at " << range;
        }
    }
}

TEST(BattleRulesTest, MapFollowKeepsTheMapOnTheScreen) {
    const int32_t scale = (240 * 32768) / 80;  // 6 pixels per world unit: the map is 1536 pixels wide
    const int32_t centre = 120 << kFixedShift;
    int32_t middle = 8 << 20;
    EXPECT_EQ(followMapAxis(middle, centre, scale, 240), 120 - 768);
    EXPECT_EQ(middle, 8 << 20);
    int32_t nearWest = 1 << 16;
    EXPECT_EQ(followMapAxis(nearWest, centre, scale, 240), 0);
    EXPECT_NEAR(nearWest, 20 << 16, 2);  // 120 pixels from the west edge
    int32_t nearEast = (1 << 24) - (1 << 16);
    EXPECT_EQ(followMapAxis(nearEast, centre, scale, 240), 240 - 1536);
    EXPECT_NEAR(nearEast, (1 << 24) - (20 << 16), 2);
}

// The chase camera is placed again when the turret leaves the screen, the camera falls far behind, or the
// hull turns away while no steering key is held; never just for turning at speed.
TEST(BattleRulesTest, CameraRecentring) {
    struct Case {
        const char* what;
        int32_t left, top, right, drive, distance, angle;
        bool steerLeft, steerRight, recentre;
    };
    const Case cases[] = {
        {"in view, straight ahead", 100, 150, 140, 0, 655320, 0, false, false, false},
        {"off the left edge", -60, 150, -10, 0, 655320, 0, false, false, true},
        {"centre past the right edge", 230, 150, 260, 0, 655320, 0, false, false, true},
        {"centre on the right edge", 220, 150, 260, 0, 655320, 0, false, false, false},
        {"below the screen, stopped", 100, 330, 140, 0, 655320, 0, false, false, true},
        {"below the screen, driving", 100, 330, 140, 1000, 655320, 0, false, false, false},
        {"camera far behind", 100, 150, 140, 327660, 1965961, 0, false, false, true},
        {"turned left, not steering", 100, 150, 140, 0, 655320, -2731, false, false, true},
        {"turned left, steering left", 100, 150, 140, 0, 655320, -2731, true, false, false},
        {"turned right, steering right", 100, 150, 140, 0, 655320, 2731, false, true, false},
        {"turned right, steering left only", 100, 150, 140, 0, 655320, 2731, true, false, true},
        {"turned within 15 degrees", 100, 150, 140, 0, 655320, 2730, false, false, false},
        {"turned at speed", 100, 150, 140, 163830, 655320, 8000, false, false, false},
    };
    for (const Case& c : cases) {
        RecentreView v;
        v.left = c.left;
        v.top = c.top;
        v.right = c.right;
        v.width = 240;
        v.height = 320;
        v.drive = c.drive;
        v.cameraDistance = c.distance;
        v.angle = c.angle;
        v.steeringLeft = c.steerLeft;
        v.steeringRight = c.steerRight;
        EXPECT_EQ(needsRecentre(v), c.recentre) << c.what;
    }
}

}  // namespace
}  // namespace korvane
