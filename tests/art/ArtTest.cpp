// The library's pictures: count, names and sizes the game relies on, transparency, seamless ground, determinism.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>

#include "tools/art/Art.h"
#include "tools/art/EuropeMap.h"
#include "tools/art/Generators.h"

namespace korvane::art {
namespace {

// Builds the whole picture library once for the suite; each test reads it by index through at().
class AppPictures : public ::testing::Test {
protected:
    // Runs once before the first test. The heap vector outlives each test and is freed in
    // TearDownTestSuite.
    static void SetUpTestSuite() { s_pictures = new std::vector<Picture>(makeAppPictures()); }
    static void TearDownTestSuite()
    {
        delete s_pictures;
        s_pictures = nullptr;
    }
    static const Picture& at(size_t index) { return (*s_pictures)[index]; }
    static std::vector<Picture>* s_pictures;
};

std::vector<Picture>* AppPictures::s_pictures = nullptr;

// The alpha byte is the top one, so 0x80FF0000 gives 128.
int alphaOf(uint32_t argb) { return static_cast<int>(argb >> 24); }

// Sums the absolute differences of the blue, green and red bytes (shifts 0, 8, 16) and ignores
// alpha. For example, 0xFF102030 against 0xFF112233 gives 1 + 2 + 3 = 6.
int channelDifference(uint32_t a, uint32_t b)
{
    int sum = 0;
    for (int shift = 0; shift < 24; shift += 8)
        sum += std::abs(static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255));
    return sum;
}

TEST_F(AppPictures, EveryIndexHasItsSizeAndAUniqueName)
{
    ASSERT_EQ(s_pictures->size(), 62u);
    struct Expected {
        size_t first, last;
        int width, height;
    };
    // Each row is an inclusive index range with its size. Indexes 7 to 9, 17 to 41, 48 and 49 are
    // not size-checked here.
    const Expected table[] = {{0, 6, 64, 64},    {10, 16, 64, 64},   {42, 44, 320, 240}, {46, 47, 320, 240},
                              {45, 45, 64, 64},  {50, 50, 240, 320}, {51, 61, 64, 64}};
    for (const Expected& e : table)
        for (size_t i = e.first; i <= e.last; ++i) {
            EXPECT_EQ(at(i).width, e.width) << i;
            EXPECT_EQ(at(i).height, e.height) << i;
        }
    std::set<std::string> names;
    for (const Picture& p : *s_pictures) {
        EXPECT_FALSE(p.name.empty());
        EXPECT_LT(p.name.size(), 256u);
        // insert reports false for a name already seen, so each duplicate fails and its name is
        // printed.
        EXPECT_TRUE(names.insert(p.name).second) << p.name;
        // ASSERT, so the hot-spot check and later tests never index past a short pixel buffer.
        ASSERT_EQ(p.argb.size(), static_cast<size_t>(p.width) * p.height) << p.name;
        // The hot spot may sit on the far edge itself: equality with the width or height passes.
        EXPECT_TRUE(p.hotX >= 0 && p.hotX <= p.width && p.hotY >= 0 && p.hotY <= p.height) << p.name;
    }
    EXPECT_FALSE(at(0).runLength) << "record 0 carries the shared JPEG headers";
}

TEST_F(AppPictures, ModelTexturesAreNamedForTheirVehicles)
{
    const char* const names[] = {"tiger_hull",    "tiger_turret",  "tiger_track", "sherman_hull",
                                 "sherman_turret", "sherman_track", "t34_hull",    "t34_turret",
                                 "t34_track",     "truck_body",    "truck_wheel"};
    for (size_t i = 0; i < 11; ++i)
        EXPECT_EQ(at(51 + i).name, names[i]);
    // Releasing one side's textures by prefix must not touch any other picture.
    int t34 = 0, sherman = 0;
    for (const Picture& p : *s_pictures) {
        // rfind with position 0 is a starts-with test. Exactly three matches each means a prefix
        // release takes only that vehicle's hull, turret and track.
        t34 += p.name.rfind("t34", 0) == 0;
        sherman += p.name.rfind("sherman", 0) == 0;
    }
    EXPECT_EQ(t34, 3);
    EXPECT_EQ(sherman, 3);
}

TEST_F(AppPictures, OverlaysAreRunLengthWithTransparencyAndGroundIsOpaque)
{
    // Each overlay must be run-length coded and have at least one fully clear pixel.
    for (size_t i : {17, 23, 29, 30, 31, 32, 33, 39, 41, 44, 45}) {
        EXPECT_TRUE(at(i).runLength) << i;
        int clear = 0;
        for (uint32_t pixel : at(i).argb)
            clear += alphaOf(pixel) == 0;
        EXPECT_GT(clear, 0) << i;
    }
    for (size_t i : {0, 6, 10, 16, 42, 43, 50, 51, 61})
        for (uint32_t pixel : at(i).argb)
            ASSERT_EQ(alphaOf(pixel), 255) << i;
    for (size_t i : {7, 8, 9}) {  // menu plates: rounded corners, solid where the text sits
        const Picture& plate = at(i);
        EXPECT_FALSE(plate.runLength) << i;
        EXPECT_EQ(alphaOf(plate.argb[0]), 0) << i;
        // The centre pixel index is (height / 2) * width + width / 2.
        EXPECT_EQ(alphaOf(plate.argb[static_cast<size_t>(plate.height / 2) * plate.width + plate.width / 2]), 255) << i;
    }
    const Picture& radar = at(45);  // round: corners clear, the face see-through
    EXPECT_EQ(alphaOf(radar.argb[0]), 0);
    EXPECT_EQ(alphaOf(radar.argb.back()), 0);
    // Row 32, column 20 of the 64-wide radar lies inside the face and must be partly transparent.
    EXPECT_GT(alphaOf(radar.argb[32 * 64 + 20]), 0);
    EXPECT_LT(alphaOf(radar.argb[32 * 64 + 20]), 255);
}

// The name is lettered in gold across the top of the title picture (from the committed lettering masks).
TEST_F(AppPictures, TitleCarriesTheNameInLargeLetters)
{
    const Picture& title = at(50);
    int gold = 0;
    // Rows 18 to 61 across the full width are scanned. A pixel counts as gold when red is over
    // 200, green over 120 and blue under 170.
    for (int y = 18; y < 62; ++y)
        for (int x = 0; x < title.width; ++x) {
            const uint32_t pixel = title.argb[static_cast<size_t>(y) * title.width + x];
            gold += ((pixel >> 16) & 255) > 200 && ((pixel >> 8) & 255) > 120 && (pixel & 255) < 170;
        }
    EXPECT_GT(gold, 1500);
}

TEST_F(AppPictures, ExplosionFramesAreCentredAndGoFromBrightToDark)
{
    // Mean of R+G+B weighted by alpha, so clear pixels add nothing; a fully clear frame would
    // divide by zero.
    auto brightness = [](const Picture& p) {
        double sum = 0, weight = 0;
        for (uint32_t pixel : p.argb) {
            const double a = alphaOf(pixel);
            sum += a * (((pixel >> 16) & 255) + ((pixel >> 8) & 255) + (pixel & 255));
            weight += a;
        }
        return sum / weight;
    };
    for (size_t i = 17; i <= 29; ++i) {
        // The centre is found by integer halving, so a width of 63 would need hotX 31.
        EXPECT_EQ(at(i).hotX, at(i).width / 2) << i;
        EXPECT_EQ(at(i).hotY, at(i).height / 2) << i;
    }
    EXPECT_GT(brightness(at(17)), 2 * brightness(at(29)));
}

// Across the wrap a texture may differ no more than neighbouring texels do inside it.
TEST_F(AppPictures, GroundTexturesTileWithoutSeams)
{
    for (size_t i : {0, 1, 2, 3, 4, 5, 6, 10, 11, 12, 13, 14, 15, 16}) {
        const Picture& p = at(i);
        double inside = 0, across = 0;
        // For each k, inside adds the 63 horizontal neighbour pairs of row k and the 63 vertical
        // pairs of column k. across adds the wrap pair of row k (last to first column) and of
        // column k (last to first row).
        for (int k = 0; k < 64; ++k) {
            for (int j = 0; j + 1 < 64; ++j)
                inside += channelDifference(p.argb[k * 64 + j], p.argb[k * 64 + j + 1]) +
                          channelDifference(p.argb[j * 64 + k], p.argb[(j + 1) * 64 + k]);
            across += channelDifference(p.argb[k * 64 + 63], p.argb[k * 64]) +
                      channelDifference(p.argb[63 * 64 + k], p.argb[k]);
        }
        // Both sides are averages: across over 128 wrap pairs, inside over 2 * 63 * 64 pairs. With
        // an inside mean of 10, the wrap mean must stay under 19.
        EXPECT_LT(across / 128, 1.5 * inside / (2 * 63 * 64) + 4) << p.name;
    }
}

TEST_F(AppPictures, GenerationIsDeterministic)
{
    // Regenerated winter ground must match indexes 10 onward and the explosion frames indexes 17
    // onward.
    const std::vector<Picture> winter = makeGround(true);
    const std::vector<Picture> explosion = makeExplosion();
    for (size_t i = 0; i < winter.size(); ++i)
        EXPECT_TRUE(winter[i].argb == at(10 + i).argb) << i;
    for (size_t i = 0; i < explosion.size(); ++i)
        EXPECT_TRUE(explosion[i].argb == at(17 + i).argb) << i;
    EXPECT_TRUE(makeTitle().argb == at(50).argb);
}

TEST_F(AppPictures, MapShowsCitiesOnLandAndSeasAsWater)
{
    const Picture& map = at(42);
    auto isSea = [&](float longitude, float latitude) {
        const Point p = projectEurope(longitude, latitude);
        // The projected coordinates are truncated to pixel indexes without a bounds check, so
        // every test point must fall inside the map.
        const uint32_t pixel = map.argb[static_cast<size_t>(p.y) * map.width + static_cast<size_t>(p.x)];
        return (pixel & 255) > ((pixel >> 8) & 255);  // blue above green
    };
    EXPECT_FALSE(isSea(13.40f, 52.52f));  // Berlin
    EXPECT_FALSE(isSea(37.62f, 55.75f));  // Moscow
    EXPECT_FALSE(isSea(14.42f, 50.08f));  // Prague
    EXPECT_TRUE(isSea(4.0f, 55.0f));      // North Sea
    EXPECT_TRUE(isSea(34.0f, 43.5f));     // Black Sea
    EXPECT_TRUE(isSea(19.0f, 56.0f));     // Baltic
}


}  // namespace
}  // namespace korvane::art
