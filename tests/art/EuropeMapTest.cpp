// The campaign map's projection puts the capitals in their cells; our outline reads cleanly.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "tools/art/EuropeMap.h"

namespace korvane::art {
namespace {

TEST(EuropeMap, CapitalsFallIntoTheirCampaignCells)
{
    struct City {
        const char* name;
        float longitude, latitude;
        int column, row;
    };
    const City cities[] = {{"London", -0.13f, 51.51f, 0, 4}, {"Berlin", 13.40f, 52.52f, 6, 4},
                           {"Moscow", 37.62f, 55.75f, 15, 1}};
    for (const City& c : cities) {
        const Point p = projectEurope(c.longitude, c.latitude);
        // Campaign cells are 20 pixels square. x is truncated and then divided, so x = 139.9
        // becomes 139 and column 6.
        EXPECT_EQ(static_cast<int>(p.x) / 20, c.column) << c.name;
        EXPECT_EQ(static_cast<int>(p.y) / 20, c.row) << c.name;
    }
}

TEST(EuropeMap, OutlineHasTheMainLandsSeasAndRivers)
{
    const std::vector<Outline> outlines = loadOutlines(std::string(KORVANE_SOURCE_DIR) + "/assets/art/europe.txt");
    int lands = 0, seas = 0, rivers = 0;
    for (const Outline& o : outlines) {
        // A city is a single point. Lands and seas need at least three points to enclose an area;
        // any other kind, such as a river, needs two.
        if (o.kind == "city")
            EXPECT_EQ(o.lonLat.size(), 1u) << o.name;
        else
            EXPECT_GE(o.lonLat.size(), o.kind == "land" || o.kind == "sea" ? 3u : 2u) << o.name;
        lands += o.kind == "land";
        seas += o.kind == "sea";
        rivers += o.kind == "river";
    }
    EXPECT_GE(lands, 3);
    EXPECT_GE(seas, 1);
    EXPECT_GE(rivers, 3);
}

TEST(EuropeMap, MalformedOutlineStopsAtTheBadLine)
{
    const std::string path = ::testing::TempDir() + "/europe_bad.txt";
    // Two good points follow "land Somewhere", then "5 six" fails to parse. Loading must stop
    // there, keeping that outline with two points and dropping "land Never".
    std::ofstream(path) << "# test\nland Somewhere\n1 2\n3 4\n5 six\nland Never\n7 8\n";
    const std::vector<Outline> outlines = loadOutlines(path);
    ASSERT_EQ(outlines.size(), 1u);
    EXPECT_EQ(outlines[0].lonLat.size(), 2u);
    std::remove(path.c_str());
    // Once the file is removed, loading the missing path yields an empty list.
    EXPECT_TRUE(loadOutlines(path).empty());
}

}  // namespace
}  // namespace korvane::art
