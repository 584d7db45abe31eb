#include <gtest/gtest.h>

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

}  // namespace
}  // namespace korvane
