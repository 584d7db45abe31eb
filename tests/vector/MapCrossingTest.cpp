// Crossing the river: the generated map has fords, and from every start point the level set-up accepts a
// tank can drive to the far bank and to the edge the last enemies come over; a river without a ford
// strands every start point.
#include <gtest/gtest.h>

#include "tests/vector/MapFixture.h"
#include "tools/map/MapCheck.h"
#include "tools/map/MapField.h"
#include "tools/map/MapShapes.h"
#include "vector/MapQuery.h"

namespace korvane::test {
namespace {

constexpr int32_t kUnit = 65536;

// The map read back as the level set-up prepares it, each style's texture index its ground kind.
Ref<VpolyTerrain> prepared(MapFixture& fixture, int32_t edges = 13007) {
    Ref<VpolyTerrain> map = fixture.load(edges, 64);
    if (map->m_styleCount > 1) map->setStyleColour(0, map->m_styleColour[1]);
    for (int32_t s = 0; s < map->m_styleCount; ++s)
        map->setStyleTexture(s, nullptr, tools::colourKind(static_cast<uint32_t>(map->m_styleColour[s])));
    map->buildHeights();
    return map;
}

TEST(GeneratedMapCrossing, EveryStartPointReachesTheFarBankAndTheFarEdge) {
    MapFixture fixture;
    const tools::MapField field = tools::generateField(0x4B4D4150, 63);
    fixture.writeBytes(tools::ShapeWriter().write(tools::kFrameTwips, field.colours, tools::traceOutlines(field.label)));
    Ref<VpolyTerrain> map = prepared(fixture);
    for (const int32_t from : {tools::kSpawnWest, tools::kSpawnEast}) {
        const tools::Crossing crossing = tools::checkCrossing(map, from);
        EXPECT_GT(crossing.startPoints, 10000) << "x = " << from / kUnit;
        EXPECT_EQ(crossing.strandedFromFarBank, 0) << "x = " << from / kUnit;
        EXPECT_EQ(crossing.strandedFromEdge, 0) << "x = " << from / kUnit;
    }
    EXPECT_TRUE(tools::checkLayout(map, field.colours).empty());
}

// At least three fords, spread from north to south, each several tank widths (a tank is 1.8 units) wide.
TEST(GeneratedMapCrossing, TheRiverHasThreeWideFordsSpreadNorthToSouth) {
    const tools::MapField field = tools::generateField(0x4B4D4150, 63);
    std::vector<std::pair<int32_t, int32_t>> fords;  // first and last row of each
    for (int32_t j = 0; j < 256; ++j) {
        bool ford = false;
        for (int32_t i = 100; i < 156 && !ford; ++i) ford = field.kind[j * 256 + i] == tools::kFord;
        if (!ford) continue;
        if (!fords.empty() && fords.back().second == j - 1) {
            fords.back().second = j;
        } else {
            fords.emplace_back(j, j);
        }
    }
    ASSERT_GE(fords.size(), 3u);
    for (const auto& [first, last] : fords) EXPECT_GE(last - first + 1, 6) << "the ford at row " << first;
    EXPECT_LT(fords.front().first, 86);
    EXPECT_GT(fords.back().second, 170);
}

// Flat open land with a river of water from north to south, and the same river with a gap of dry land.
TEST(MapCrossingCheck, ARiverWithoutAFordStrandsEveryStartPoint) {
    const uint32_t open = 0x003000, water = 0x000030;
    for (const bool withFord : {false, true}) {
        MapFixture fixture;
        std::vector<tools::ShapePath> paths = {MapFixture::rectangle(0, 0, 8192, 8192, 1)};
        const int32_t left = 126 * 32, right = 130 * 32;
        if (withFord) {
            paths.push_back(MapFixture::rectangle(left, 0, right, 3840, 2, 1));
            paths.push_back(MapFixture::rectangle(left, 4352, right, 8192, 2, 1));
        } else {
            paths.push_back(MapFixture::rectangle(left, 0, right, 8192, 2, 1));
        }
        fixture.writeShapes({open, water}, paths);
        Ref<VpolyTerrain> map = prepared(fixture, 4096);
        for (const int32_t from : {tools::kSpawnWest, tools::kSpawnEast}) {
            const tools::Crossing crossing = tools::checkCrossing(map, from);
            ASSERT_GT(crossing.startPoints, 0);
            EXPECT_EQ(crossing.strandedFromFarBank, withFord ? 0 : crossing.startPoints) << "ford " << withFord;
            EXPECT_EQ(crossing.strandedFromEdge, withFord ? 0 : crossing.startPoints) << "ford " << withFord;
        }
    }
}

}  // namespace
}  // namespace korvane::test
