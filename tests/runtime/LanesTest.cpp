// Rows of pixels copied with and without the eight-lane loop: every width up to a few lanes, and only the
// rectangle, whatever lies around it. The low halves of lanes land in lane order on either byte order.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <numeric>
#include <vector>

#include "runtime/Lanes.h"

namespace korvane {
namespace {

TEST(CopyPixelRows, CopiesExactlyTheRectangleAtEveryWidth) {
    constexpr int32_t kFromStride = 37, kToStride = 41, kRows = 3;
    std::vector<uint32_t> from(kFromStride * kRows);
    std::iota(from.begin(), from.end(), 0x01000000u);
    for (const bool lanes : {true, false}) {
        allowLanes(lanes);
        for (int32_t count = 0; count <= 27; ++count) {
            std::vector<uint32_t> to(kToStride * kRows, 0xDEADBEEF);
            copyPixelRows(from.data() + 2, kFromStride, to.data() + 5, kToStride, count, kRows);
            for (int32_t y = 0; y < kRows; ++y) {
                for (int32_t x = 0; x < kToStride; ++x) {
                    const bool inside = x >= 5 && x < 5 + count;
                    const uint32_t expected = inside ? from[y * kFromStride + 2 + x - 5] : 0xDEADBEEF;
                    ASSERT_EQ(to[y * kToStride + x], expected) << count << " wide, at " << x << "," << y
                                                               << (lanes ? "" : ", four lanes");
                }
            }
        }
    }
    allowLanes(true);
}

TEST(StoreLowHalves, KeepsLaneOrderAndOnlyTheLowHalves) {
    const Pixels4 a = {0xAAAA0001u, 0x00008002u, 0xFFFF0003u, 0x0000FFFFu};
    const Pixels4 b = {0x12345u, 0x6u, 0x10000u, 0xBEEFu};
    uint16_t eight[10];
    std::fill(std::begin(eight), std::end(eight), 0xDEAD);
    storeLowHalves8(eight + 1, a, b);
    const uint16_t expected[10] = {0xDEAD, 0x0001, 0x8002, 0x0003, 0xFFFF, 0x2345, 0x0006, 0x0000, 0xBEEF, 0xDEAD};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(eight[i], expected[i]) << "at " << i;

    uint16_t four[6];
    std::fill(std::begin(four), std::end(four), 0xDEAD);
    storeLowHalves4(four + 1, b);
    const uint16_t expectedFour[6] = {0xDEAD, 0x2345, 0x0006, 0x0000, 0xBEEF, 0xDEAD};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(four[i], expectedFour[i]) << "at " << i;
}

}  // namespace
}  // namespace korvane
