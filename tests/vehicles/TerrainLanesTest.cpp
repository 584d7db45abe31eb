// The terrain caster's vector lanes against the single caster on the generated map: the pictures and the
// style cursors left behind must be the same, drawn whole or in the battle's 20-column strips, at both
// screen sizes. Every row of that map keeps its edges' order, so the lanes colour the hits turn by turn;
// with a row taken as crossing they paint column by column, asking the styles in the single caster's
// order, and the map's span cache must then be left the same too.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/Lanes.h"
#include "tests/vehicles/BattleGround.h"

namespace korvane::test {
namespace {

struct Camera {
    int32_t x, z, heading, above;  // map units, angle units, world height above ground
};

struct Picture {
    std::vector<uint32_t> pixels;
    std::vector<int32_t> cursors;
    std::vector<int32_t> spanCache;  // row, from, to, style
};

class TerrainLanes : public BattleGround {
protected:
    // Two pictures from the camera, the second a unit further on over the kept one, drawn in strips.
    Picture draw(const Camera& camera, int32_t width, int32_t height, int32_t strip) {
        m_terrain->setSize(width, height);
        m_terrain->setHorizonRow(height >> 3);
        m_terrain->setPosition3(camera.x * kGroundUnit, 0, camera.z * kGroundUnit);
        m_terrain->setHeading(camera.heading);
        m_terrain->setHeightAboveGround(camera.above);
        m_terrain->setSky(0x005995, 0x3399FF);
        uint32_t* pixels = m_terrain->ownImage();
        for (int32_t pass = 0; pass < 2; ++pass) {
            for (int32_t l = 0; l < width; l += strip)
                m_terrain->renderTerrain(pixels, width, height, l, 0, std::min(l + strip, width), height);
            m_terrain->moveForward(kGroundUnit);
        }
        return {{pixels, pixels + width * height},
                {m_map->m_rowCursor.data(), m_map->m_rowCursor.data() + m_map->m_rowCursor.length()},
                {m_map->m_spanRow, m_map->m_spanX0, m_map->m_spanX1, m_map->m_spanStyle}};
    }

    void TearDown() override {
        allowLanes(true);
        BattleGround::TearDown();
    }
};

TEST_F(TerrainLanes, DrawWhatTheSingleCasterDraws) {
    if (!m_ready) return;
    if (!lanesAvailable()) GTEST_SKIP() << "this processor has no vector lanes";
    const Camera cameras[] = {{160, 250, 0, 382270}, {300, 120, 9000, 200000}, {90, 400, 30000, 1500000},
                              {420, 60, -12000, 60000}, {256, 256, 45000, 800000}};
    const std::pair<int32_t, int32_t> sizes[] = {{240, 320}, {480, 640}};
    for (const bool crossing : {false, true}) {
        m_map->m_orderedRows[m_map->m_height / 2] = crossing ? 0 : 1;
        for (const Camera& camera : cameras) {
            for (const auto& [width, height] : sizes) {
                for (const int32_t strip : {width, 20}) {
                    // Both start from the same style cursors.
                    const std::vector<int32_t> cursors(m_map->m_rowCursor.data(),
                                                       m_map->m_rowCursor.data() + m_map->m_rowCursor.length());
                    allowLanes(false);
                    const Picture alone = draw(camera, width, height, strip);
                    std::copy(cursors.begin(), cursors.end(), m_map->m_rowCursor.data());
                    allowLanes(true);
                    const Picture lanes = draw(camera, width, height, strip);
                    const std::string where = "camera at " + std::to_string(camera.x) + "," + std::to_string(camera.z) +
                                              ", " + std::to_string(width) + " wide in strips of " + std::to_string(strip) +
                                              (crossing ? ", a row crossing" : "");
                    ASSERT_TRUE(lanes.pixels == alone.pixels) << where;
                    ASSERT_EQ(lanes.cursors, alone.cursors) << where;
                    if (crossing) {
                        ASSERT_EQ(lanes.spanCache, alone.spanCache) << where;
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace korvane::test
