// Rows of pixels copied with and without the eight-lane loop: every width up to a few lanes, and only the
// rectangle, whatever lies around it.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace korvane
