// The terrain caster's vector lanes on their own: the march over flat ground, its limit on turns, and the
// colouring of hits against the map's shade for every slope, saturating texels among them. The lanes'
// pictures against the single caster's are LanesReferenceTest's.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "engine3d/TerrainLanes.h"
#include "runtime/Lanes.h"
#include "vector/VpolyTerrain.h"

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

// A style source for hits that all lie in their row's span and show copied styles: never asked.
class NoStyles final : public LaneStyles {
public:
    int32_t styleOutsideSpan(int32_t, int32_t) override {
        ADD_FAILURE() << "a hit inside its span was asked for";
        return 0;
    }
    void copyTexels(int32_t) override { ADD_FAILURE() << "a copied style was copied again"; }
};

// Every slope from below the darkest to beyond the brightest lights each texel as the map's shade does,
// every channel clamped at 255, with the hit's depth byte; a turn's lanes that missed take no part.
TEST_F(MarchLanes, ColourHitsAsTheMapShadesThem) {
    const int32_t texels[] = {0x000000, 0xFFFFFF, 0x80FF01, 0x01FF80, 0xFE7F00, 0x123456, static_cast<int32_t>(0xFFC08040),
                              0xCDCDCD, 0xE0F0D8};
    constexpr int32_t kTexels = static_cast<int32_t>(std::size(texels));
    std::vector<int32_t> styleTexels(kLaneStyles * kStyleTexels);
    std::copy(std::begin(texels), std::end(texels), styleTexels.begin());
    std::vector<int32_t> copied(kLaneStyles);
    copied[0] = 1;
    const int32_t spans[4] = {0, 0x10000, 0, -1};  // one row, style 0 all along
    const LaneGround ground{spans, 0, copied.data(), styleTexels.data()};
    constexpr uint32_t kDepth = 0x37000000u;
    std::vector<int32_t> expected;
    int32_t count = 0;
    for (int32_t slope = -0x6000; slope <= 0x4000; ++slope) {
        for (int32_t t = 0; t < kTexels; ++t, ++count) {
            const int32_t place = (count / kMarchLanes) * kTurnWords, lane = count % kMarchLanes;
            if (m_turns.size() < static_cast<size_t>(place + kTurnWords)) m_turns.resize(place + kTurnWords);
            const bool missed = lane == 5;  // one lane of each turn missed
            m_turns[place + kTurnKey * kMarchLanes + lane] = 0x1234;
            m_turns[place + kTurnTexel * kMarchLanes + lane] = t;
            m_turns[place + kTurnLight * kMarchLanes + lane] = shadeLight(slope);
            m_turns[place + kTurnDepth * kMarchLanes + lane] = missed ? 0 : static_cast<int32_t>(kDepth);
            expected.push_back(missed ? -1 : static_cast<int32_t>((shadeBySlope(texels[t], slope) & 0xFFFFFF) | kDepth));
        }
    }
    const int32_t end = ((count + kMarchLanes - 1) / kMarchLanes) * kTurnWords;
    NoStyles styles;
    ASSERT_TRUE(colourTurns(m_turns.data(), end, ground, styles));
    for (int32_t i = 0; i < count; ++i) {
        if (expected[i] == -1) continue;
        const int32_t got = m_turns[(i / kMarchLanes) * kTurnWords + kTurnTexel * kMarchLanes + i % kMarchLanes];
        const int32_t slope = -0x6000 + i / kTexels;
        ASSERT_EQ(got, expected[i]) << std::hex << "texel 0x" << texels[i % kTexels] << ", slope " << std::dec << slope;
    }
}

}  // namespace
}  // namespace korvane::test
