// Point queries on the generated map: the style search against the labels it was drawn from and against
// a direct reading of the edges, the row cursors and the span cache.
#include <gtest/gtest.h>

#include <random>

#include "tests/vector/MapFixture.h"
#include "tools/map/MapField.h"
#include "tools/map/MapShapes.h"
#include "vector/MapQuery.h"

namespace korvane::test {
namespace {

class GeneratedMap : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_field = new tools::MapField(tools::generateField(0x4B4D4150, 63));
        s_bytes = new std::vector<uint8_t>(
            tools::ShapeWriter().write(tools::kFrameTwips, s_field->colours, tools::traceOutlines(s_field->label)));
    }
    static void TearDownTestSuite() {
        delete s_field;
        delete s_bytes;
    }
    void SetUp() override {
        m_fixture.writeBytes(*s_bytes);
        m_map = m_fixture.load(13007, 64);
    }

    // The style the map should show for a label: its colour's style.
    int32_t styleOfLabel(int32_t label) const {
        for (int32_t s = 1; s < m_map->m_styleCount; ++s)
            if (static_cast<uint32_t>(m_map->m_styleColour[s]) == s_field->colours[label]) return s;
        return -1;
    }

    // The last edge of the row whose crossing at the point's depth (17.15) is not right of the point.
    int32_t bruteForceStyle(int32_t x, int32_t z) const {
        const int32_t row = z >> 15, f = z & 0x7FFF;
        int32_t style = 0;
        for (int32_t e = m_map->m_rowStart[row]; e < m_map->m_rowStart[row + 1]; ++e) {
            const int32_t entry = m_map->m_edges[e];
            if (edgeX(entry) * 2048 + ((f * edgeDx(entry)) >> 4) <= x) style = edgeStyle(entry);
        }
        return style;
    }

    static tools::MapField* s_field;
    static std::vector<uint8_t>* s_bytes;
    MapFixture m_fixture;
    Ref<VpolyTerrain> m_map;
};

tools::MapField* GeneratedMap::s_field = nullptr;
std::vector<uint8_t>* GeneratedMap::s_bytes = nullptr;

TEST_F(GeneratedMap, IsTheSameFileEveryTime) {
    const tools::MapField again = tools::generateField(0x4B4D4150, 63);
    EXPECT_EQ(tools::ShapeWriter().write(tools::kFrameTwips, again.colours, tools::traceOutlines(again.label)), *s_bytes);
}

TEST_F(GeneratedMap, ReadsBackCleanWithEveryStyle) {
    EXPECT_FALSE(m_fixture.m_reader->m_damaged);
    EXPECT_FALSE(m_fixture.m_reader->m_clamped);
    EXPECT_EQ(m_map->m_styleCount - 1, static_cast<int32_t>(s_field->colours.size()));
    EXPECT_LE(m_map->m_styleCount, 64);
}

// Far from any outline (smoothing moves outlines by up to a cell) the map shows the cell's label.
TEST_F(GeneratedMap, StyleMatchesTheLabelsInsideUniformAreas) {
    const std::vector<int32_t>& label = s_field->label;
    int32_t checked = 0;
    for (int32_t j = 2; j < 254; j += 3) {
        for (int32_t i = 2; i < 254; i += 3) {
            const int32_t l = label[j * 256 + i];
            bool uniform = true;
            for (int32_t dj = -2; dj <= 2 && uniform; ++dj)
                for (int32_t di = -2; di <= 2 && uniform; ++di) uniform = label[(j + dj) * 256 + i + di] == l;
            if (!uniform) continue;
            ++checked;
            ASSERT_EQ(styleAt(m_map, (i << 16) + 0x8000, (j << 16) + 0x8000), styleOfLabel(l)) << i << "," << j;
        }
    }
    EXPECT_GT(checked, 500);
}

// Queries in every order (along rows both ways, scattered) agree with reading the edges directly.
TEST_F(GeneratedMap, StyleAtAgreesWithTheEdgesInAnyQueryOrder) {
    std::mt19937 rng(3);
    for (int32_t z = 0x1234; z < 512 << 15; z += 0x4F889) {
        for (int32_t x = 0; x < 512 << 15; x += 0x3800) ASSERT_EQ(styleAt(m_map, x, z), bruteForceStyle(x, z));
        for (int32_t x = (512 << 15) - 0x800; x >= 0; x -= 0x5000) ASSERT_EQ(styleAt(m_map, x, z), bruteForceStyle(x, z));
    }
    for (int32_t i = 0; i < 5000; ++i) {
        const int32_t x = static_cast<int32_t>(rng() % (512 << 4)) << 11;
        const int32_t z = static_cast<int32_t>(rng() % (512 << 15));
        ASSERT_EQ(styleAt(m_map, x, z), bruteForceStyle(x, z));
    }
}

TEST_F(GeneratedMap, SpanCacheAnswersInsideItsSpanAndWrapsAroundTheMap) {
    const int32_t z = 200 << 15;
    const int32_t style = styleAt(m_map, 300 << 15, z);
    ASSERT_LE(m_map->m_spanX0, 300 << 4);
    ASSERT_GT(m_map->m_spanX1, 300 << 4);
    for (int32_t x = m_map->m_spanX0; x < std::min(m_map->m_spanX1, 8192); ++x)
        EXPECT_EQ(bruteForceStyle(x << 11, z), style) << x;
    EXPECT_EQ(styleAtCached(m_map, (300 << 15) + (512 << 15), z - (512 << 15)), style);
    EXPECT_EQ(styleAt(m_map, -(212 << 15), z + (512 << 15)), style);
    EXPECT_EQ(m_map->colourAt(300 << 15, z), m_map->m_styleColour[style]);
}

}  // namespace
}  // namespace korvane::test
