// The ray caster's shade as one factor per channel, worked out in vector lanes, gives the map's shade
// for every slope (including both clamps and the halving below -0x4000) and texels with every channel
// extreme.
#include <gtest/gtest.h>

#include "engine3d/TerrainLanes.h"

namespace korvane::test {
namespace {

TEST(ShadeInLanes, MatchesTheMapShadeForEverySlope) {
    if (!lanesAvailable()) GTEST_SKIP() << "this processor has no vector lanes";
    const int32_t texels[] = {0x000000, 0xFFFFFF, 0x80FF01, 0x01FF80, 0xFE7F00, 0x123456, static_cast<int32_t>(0xFFC08040)};
    for (const int32_t texel : texels) {
        for (int32_t slope = -0x6000; slope <= 0x4000; ++slope)
            ASSERT_EQ(lightTexel(texel, shadeLight(slope)) & 0xFFFFFF, shadeBySlope(texel, slope) & 0xFFFFFF)
                << std::hex << texel << " " << slope;
    }
}

}  // namespace
}  // namespace korvane::test
