// From a pixel of the 3D view back to the world: the depth byte, the pixel's offset from the centre and the
// camera's turn.
#include <gtest/gtest.h>

#include "engine3d/V3dView.h"
#include "runtime/Runtime.h"

namespace korvane {
namespace {

constexpr int32_t kUnit = 0x10000;

class UnprojectTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetRuntime();
        m_view = make<V3dView>();
        m_view->setSize(240, 320);
        m_view->setPosition3(10 * kUnit, 2 * kUnit, 30 * kUnit);
        m_centreX = m_view->m_centerX >> kFixedShift;
        m_centreY = m_view->m_centerY >> kFixedShift;
    }
    void TearDown() override { m_view->dispose(); }

    // Gives the pixel a depth byte, keeping its colour.
    void setDepthByte(int32_t x, int32_t y, uint32_t byte) {
        int32_t& pixel = m_view->m_pixels[y * m_view->m_width + x];
        pixel = static_cast<int32_t>((static_cast<uint32_t>(pixel) & 0xFFFFFFu) | (byte << 24));
    }
    Ref<Vector> unproject(int32_t x, int32_t y) {
        Ref<Vector> p = make<Vector>();
        unprojectPixel(*m_view, x, y, p);
        return p;
    }

    Ref<V3dView> m_view;
    int32_t m_centreX = 0;
    int32_t m_centreY = 0;
};

TEST_F(UnprojectTest, TheDepthByteCountsHalfUnits) {
    EXPECT_EQ(pixelDepth(0x00FFFFFFu), 0);
    EXPECT_EQ(pixelDepth(0x01000000u), kUnit / 2);
    EXPECT_EQ(pixelDepth(0x14ABCDEFu), 10 * kUnit);
    EXPECT_EQ(pixelDepth(0xFF000000u), 255 * kUnit / 2);
}

// The camera looks along -z when not turned; a quarter turn to the left looks along -x.
TEST_F(UnprojectTest, TheCentrePixelLiesStraightAheadAtItsDepth) {
    struct Case {
        int32_t yaw;
        int32_t aheadX, aheadZ;
    };
    const Case cases[] = {{0, 0, -1}, {kQuarterTurn, -1, 0}, {kHalfTurn, 0, 1}, {-kQuarterTurn, 1, 0}};
    setDepthByte(m_centreX, m_centreY, 20);
    for (const Case& c : cases) {
        m_view->m_angleY = c.yaw;
        const Ref<Vector> p = unproject(m_centreX, m_centreY);
        EXPECT_NEAR(p->m_x, 10 * kUnit + c.aheadX * 10 * kUnit, 64) << "yaw " << c.yaw;
        EXPECT_NEAR(p->m_y, 2 * kUnit, 64) << "yaw " << c.yaw;
        EXPECT_NEAR(p->m_z, 30 * kUnit + c.aheadZ * 10 * kUnit, 64) << "yaw " << c.yaw;
    }
}

// A pixel off the centre lies as far to the side, at its depth, as the projection puts it on the screen.
TEST_F(UnprojectTest, APixelOffTheCentreProjectsBackOntoItself) {
    const int32_t x = m_centreX + 40;
    const int32_t y = m_centreY - 30;
    setDepthByte(x, y, 8);
    const Ref<Vector> p = unproject(x, y);
    const int64_t depth = 4 * kUnit;
    EXPECT_EQ(p->m_z, 30 * kUnit - depth);
    // Screen offsets from the centre in 17.15 pixels, to an eighth of a pixel.
    const int64_t right = (int64_t{x} << kFixedShift) - m_view->m_centerX;
    const int64_t up = m_view->m_centerY - (int64_t{y} << kFixedShift);
    EXPECT_NEAR(((p->m_x - 10 * kUnit) * int64_t{m_view->m_focal} << kFixedShift) / depth, right, 1 << 12);
    EXPECT_NEAR(((p->m_y - 2 * kUnit) * int64_t{m_view->m_focal} << kFixedShift) / depth, up, 1 << 12);
}

TEST_F(UnprojectTest, APixelWithoutDepthOrOutsideTheViewStandsHalfAUnitAhead) {
    setDepthByte(m_centreX, m_centreY, 0);
    for (const auto& [x, y] : {std::pair{m_centreX, m_centreY}, std::pair{-1, m_centreY}, std::pair{m_centreX, 320},
                               std::pair{240, m_centreY}}) {
        const Ref<Vector> p = unproject(x, y);
        EXPECT_EQ(p->m_z, 30 * kUnit - kUnit / 2) << x << "," << y;
    }
}

}  // namespace
}  // namespace korvane
