// The terrain caster's vector lanes on their own: the march over flat ground, its limit on turns, and the
// shade as one factor per channel against the map's shade for every slope.
#include <gtest/gtest.h>

#include <vector>

#include "engine3d/TerrainLanes.h"

namespace korvane::test {
namespace {

constexpr int32_t kUnit = 65536;

class MarchLanes : public ::testing::Test {
protected:
    void SetUp() override {
        if (!lanesAvailable()) GTEST_SKIP() << "this processor has no vector lanes";
    }

    // A ray two units above flat ground at height 10, looking along -z, for a 320-row view whose horizon
    // is row 40 and whose focal length is 120.
    static RayStart rayOverFlatGround() {
        const int32_t rowSlope = kFixedOne / 120, bottomSlope = (320 - 40) * rowSlope;
        RayStart start;
        start.stepZ = -kUnit / 16;
        start.distance = 32;
        start.z = 32 * start.stepZ;
        start.ray = 8 * int64_t{(10 << 12) + 2 * kUnit} - int64_t{bottomSlope} * start.distance;
        start.rayChange = -bottomSlope;
        start.rowRise = int64_t{rowSlope} * start.distance;
        start.rowRiseGrowth = rowSlope;
        return start;
    }

    std::vector<PackedCell> m_flat = std::vector<PackedCell>(256 * 256, PackedCell{10, 0, 0, 0});
    std::vector<int32_t> m_turns = std::vector<int32_t>(4096 * kTurnWords);
};

// Every row from the bottom up to the farthest ground shows ground, each hit filling the next rows;
// every lane marches the same ray alike.
TEST_F(MarchLanes, FillEveryRowBelowTheHorizonOverFlatGround) {
    const RayStart starts[kMarchLanes] = {rayOverFlatGround(), rayOverFlatGround(), rayOverFlatGround()};
    int32_t firstHits[kMarchLanes];
    constexpr int32_t kStride = 240, kWidthMask = (512 << 15) - 1, kHeightMask = (256 << 15) - 1;
    const MarchBounds bounds{m_flat.data(), 320, 0, 1536, kStride, kWidthMask, kHeightMask};
    const int32_t end = marchLanes(starts, 3, bounds, m_turns.data(), 4096, firstHits);
    ASSERT_GT(end, 0);
    const auto word = [this](int32_t place, TurnField field, int32_t lane) {
        return m_turns[place + field * kMarchLanes + lane];
    };
    for (int32_t lane = 0; lane < 3; ++lane) {
        int32_t filled = 0;
        for (int32_t hit = firstHits[lane]; hit < end; hit = word(hit, kTurnNextHit, lane)) {
            ASSERT_NE(word(hit, kTurnDepth, lane), 0);
            ASSERT_EQ(word(hit, kTurnFill, lane) % kStride, 0);
            EXPECT_EQ(word(hit, kTurnLight, lane), shadeLight(0));
            const int32_t x = word(hit, kTurnX, lane), z = word(hit, kTurnZ, lane);
            ASSERT_EQ(word(hit, kTurnKey, lane), ((z & kHeightMask) >> 15) * 0x10000 + ((x & kWidthMask) >> 11));
            filled += word(hit, kTurnFill, lane) / kStride;
        }
        // Ground 96 units off, two below the eye, lies about two rows below the horizon.
        EXPECT_GE(filled, 275) << lane;
        EXPECT_LT(filled, 280) << lane;
        EXPECT_EQ(firstHits[lane], firstHits[0]);
    }
}

// A march that would take more turns than there is room for gives up, leaving the columns to the caster.
TEST_F(MarchLanes, GiveUpBeyondTheirTurns) {
    const RayStart start = rayOverFlatGround();
    int32_t firstHits[kMarchLanes];
    const MarchBounds bounds{m_flat.data(), 320, 0, 1536, 240, (512 << 15) - 1, (256 << 15) - 1};
    EXPECT_EQ(marchLanes(&start, 1, bounds, m_turns.data(), 3, firstHits), -1);
}

TEST_F(MarchLanes, ShadeAsTheMapDoesForEverySlope) {
    const int32_t texels[] = {0x000000, 0xFFFFFF, 0x80FF01, 0x01FF80,
                              0xFE7F00, 0x123456, static_cast<int32_t>(0xFFC08040)};
    for (const int32_t texel : texels) {
        for (int32_t slope = -0x6000; slope <= 0x4000; ++slope) {
            const int32_t light = shadeLight(slope);
            ASSERT_EQ(lightTexel(texel, light) & 0xFFFFFF, shadeBySlope(texel, slope) & 0xFFFFFF)
                << std::hex << texel << " " << slope;
        }
    }
}

}  // namespace
}  // namespace korvane::test
